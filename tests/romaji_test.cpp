#include "drill/romaji.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/catalogue.h"

namespace gt {
namespace {

// What typed text comes to against a row, fed as the drill will feed it: byte by byte, and a
// pending final ん accepted when the typed text ends (the drill sees no n or ' waiting).
struct Typed {
  int misses;
  std::string missed;  // the character of each miss, in order
  bool complete;
};

Typed type_row(const char* row, std::string_view typed) {
  RomajiMatcher matcher(row);
  Typed out{0, "", false};
  for (char c : typed) {
    if (!matcher.feed(c)) {
      ++out.misses;
      out.missed += c;
    }
  }
  matcher.ends_before(-1);
  out.complete = matcher.complete();
  return out;
}

std::vector<std::string> words(const char* list) {
  std::vector<std::string> out;
  for (const char* p = list; *p != '\0';) {
    const std::size_t n = std::strcspn(p, " ");
    if (n > 0) out.emplace_back(p, n);
    p += n;
    if (*p == ' ') ++p;
  }
  return out;
}

// っ written before a spelling in each way a row or a learner may: the first consonant doubled,
// t before ch, xtu and its kin.
std::vector<std::string> with_small_tsu(const std::string& s) {
  std::vector<std::string> out;
  if (s[0] >= 'b' && s[0] <= 'z' && std::strchr("eionu", s[0]) == nullptr) out.push_back(s[0] + s);
  if (s.starts_with("ch")) out.push_back("t" + s);
  for (const char* tsu : {"xtu", "ltu", "xtsu", "ltsu"}) out.push_back(tsu + s);
  return out;
}

// Spellings of one kana from the input-method reference. A row that writes the kana in any of
// `written` takes each of those and each of `also`, alone and after っ.
struct KanaCase {
  const char* written;
  const char* also;
  bool after_small_tsu = true;
};

const KanaCase reference_kana[] = {
    {"shi si ci", ""},
    {"chi ti", "thi"},
    {"thi", "chi ti t'i texi"},  // house thi: ち or ティ
    {"t'i", "thi texi"},
    {"tsu tu", ""},
    {"fu hu", ""},
    {"ji zi", ""},
    {"ka ca", ""},
    {"ku cu qu", ""},
    {"ko co", ""},
    {"se ce", ""},
    {"di", ""},
    {"du", ""},
    {"wo", ""},
    {"sha sya", "shixya sixya cilya"},
    {"shu syu", ""},
    {"she sye", ""},
    {"sho syo", ""},
    {"cha tya cya", "chixya tilya"},
    {"chu tyu cyu", ""},
    {"che tye cye", ""},
    {"cho tyo cyo", ""},
    {"ja zya jya", "jixya"},
    {"ju zyu jyu", ""},
    {"je zye jye", "zixe"},
    {"jo zyo jyo", ""},
    {"dya", "dixya"},
    {"dyu", ""},
    {"dyo", ""},
    {"dhi d'i", "dexi"},
    {"fa", "fuxa hula"},
    {"fi", ""},
    {"fe", ""},
    {"fo", ""},
    {"fyu", "fuxyu"},
    {"xa la", ""},
    {"xi li xyi lyi", ""},
    {"xu lu", ""},
    {"xe le xye lye", ""},
    {"xo lo", ""},
    {"xya lya", ""},
    {"xyu lyu", ""},
    {"xyo lyo", ""},
    {"xka", ""},
    {"xke", ""},
    {"xwa", ""},
    {"wi", "uxi"},
    {"we", ""},
    {"ye", "ixe"},
    {"va", "vuxa"},
    {"vi", ""},
    {"vu", ""},
    {"ve", ""},
    {"vo", ""},
    {"tsa", "tsuxa tula"},
    {"tsi", ""},
    {"tse", ""},
    {"tso", ""},
    {"thu", "texyu"},
    {"dhu", ""},
    {"twu", "toxu"},
    {"dwu", ""},
    {"kwa qa", "kuxa"},
    // The rarer spellings of the input methods' tables, a row for each family.
    {"tyi cyi", "chixi tili"},
    {"qe", "kuxe cule"},
    {"fyi fi", "fuxi huli"},
    {"u wu whu", ""},
    {"whe we", "uxe wuxye whule"},
    {"nn n' xn n", "", false},
    {"xtu ltu xtsu ltsu", "", false},
};

void expect_spellings(const std::string& written, const std::string& typed, bool after_tsu) {
  const std::string row = "o" + written + ".";
  const Typed plain = type_row(row.c_str(), "o" + typed + ".");
  EXPECT_EQ(plain.missed, "") << row << " typed " << typed;
  EXPECT_TRUE(plain.complete) << row << " typed " << typed;
  if (!after_tsu) return;
  for (const std::string& row_tsu : with_small_tsu(written)) {
    for (const std::string& typed_tsu : with_small_tsu(typed)) {
      const Typed t = type_row(("o" + row_tsu + ".").c_str(), "o" + typed_tsu + ".");
      EXPECT_EQ(t.missed, "") << row_tsu << " typed " << typed_tsu;
      EXPECT_TRUE(t.complete) << row_tsu << " typed " << typed_tsu;
    }
  }
}

TEST(RomajiMatcher, TakesEachReferenceSpellingInEveryWrittenForm) {
  for (const KanaCase& c : reference_kana) {
    const std::vector<std::string> written = words(c.written);
    std::vector<std::string> typed = written;
    for (const std::string& also : words(c.also)) typed.push_back(also);
    for (const std::string& w : written) {
      for (const std::string& t : typed) expect_spellings(w, t, c.after_small_tsu);
    }
  }
  // The contracted sounds of k g n h b p m r: kya (and the rarer kyi kye), also typed as the two
  // kana (kixya).
  for (char consonant : std::string("kgnhbpmr")) {
    for (char vowel : std::string("auoie")) {
      const std::string written = std::string{consonant, 'y', vowel};
      expect_spellings(written, written, true);
      expect_spellings(written, std::string{consonant, 'i', 'x', 'y', vowel}, true);
      expect_spellings(written, std::string{consonant, 'i', 'l', 'y', vowel}, true);
    }
  }
}

struct RowCase {
  const char* row;
  const char* typed;
  const char* missed;
  bool complete;
};

const RowCase row_cases[] = {
    // Rows in other styles, typed in house style, input-method style and textbook style.
    {"tsukue", "tukue", "", true},
    {"tsukue", "tsucue", "", true},
    {"shashin", "syasinn", "", true},
    {"shashin", "sixyasin'", "", true},
    {"shashin", "shashin", "", true},
    {"matcha", "maccha", "", true},
    {"matcha", "mattya", "", true},
    {"matcha", "maxtucha", "", true},
    {"mattya", "matcha", "", true},
    {"shimbun", "shinbun", "", true},
    {"shimbun", "sinnbunn", "", true},
    {"shimbun", "shimbun", "", true},
    {"sinnbunn", "simnbun", "m", true},  // m for ん only where the row writes it
    // The longest spelling reads konnichiwa as こ ん い ち わ, and わ is wa only.
    {"konnichiwa", "konnitiwa", "", true},
    {"konnichiwa", "konnichiha", "ha", false},
    // Mixed spellings in one row.
    {"hutatunosyasinn.", "futatsunoshasin.", "", true},
    {"hutatunosyasinn.", "hutatsunoshasinn.", "", true},
    {"kyouhathitininoaimasu.", "kyouhachichininoaimasu.", "", true},
    // Particles as written: は ha, を wo, へ he.
    {"watashiha", "watashiwaha", "wa", true},
    {"honnwo", "honno", "o", false},
    {"gakkouhe", "gakkoue", "e", false},
    // ん as a single n: before a consonant, y, a vowel, n, a mark, at the row's end.
    {"sennsei", "sensei", "", true},
    {"sensei", "sennsei", "", true},
    {"sensei", "sen'sei", "", true},
    {"sennsei", "sexnsei", "", true},
    {"kinnyou", "kinynyou", "y", true},  // y: the miss, the n stands
    {"kinnyou", "kin'you", "", true},
    {"sampo", "sanpo", "", true},
    {"kinnenn", "kinenenn", "e", true},  // a vowel: the same
    {"minnna", "minna", "a", false},     // nn is ん, and な still waits
    {"honn.", "hon.", "", true},         // a mark
    {"honn,hon", "hon,honn", "", true},
    {"ho-munn-", "ho-mun-", "", true},
    {"honn", "hon", "", true},  // the row's end
    {"hon", "hon'", "", true},
    {"sensei", "senSsei", "S", true},  // an uppercase letter is neither
    // A spelling that fails half-way, and a wrong byte inside a doubled consonant.
    {"tu", "tsxu", "x", true},
    {"zi", "jxi", "x", true},
    {"kitte", "kitxte", "x", true},
    {"kitte", "kiktte", "k", true},
    {"matcha", "matxcha", "x", true},
    // Input ends inside a started spelling.
    {"tu", "ts", "", false},
    {"kka", "kk", "", false},
    {"sya", "sh", "", false},
    // Literal parts: digits, marks, a Latin word, matched exactly.
    {"100saimade.", "100saimade.", "", true},
    {"3jikann", "3zikan", "", true},
    {"zennsya(musuko)", "zensha(musuko)", "", true},
    {"1,000enn.", "1.,000en.", ".", true},
    {"CDwokau.", "cCDwokau.", "c", true},
    {"bgm", "bgnm", "n", true},
    // A complete row takes no more.
    {"a", "ab", "b", true},
    {"", "a", "a", true},
};

TEST(RomajiMatcher, Rows) {
  for (const RowCase& c : row_cases) {
    const Typed t = type_row(c.row, c.typed);
    EXPECT_EQ(t.missed, c.missed) << c.row << " typed " << c.typed;
    EXPECT_EQ(t.misses, static_cast<int>(std::strlen(c.missed))) << c.row << " typed " << c.typed;
    EXPECT_EQ(t.complete, c.complete) << c.row << " typed " << c.typed;
  }
}

// A single n at the row's end waits for the key after it: n or ' goes on with it, anything else
// (Enter, another key, the end of the input) leaves it ん and belongs to what is read next; a
// blank decides nothing. Within a row the row decides.
TEST(RomajiMatcher, FinalNWaitsForTheDrill) {
  struct Case {
    const char* row;
    int next;
    bool ends;
  } cases[] = {
      {"hon", 'n', false},    {"hon", '\'', false}, {"hon", ' ', false},  {"hon", '\t', false},
      {"hon", 'k', true},     {"hon", 'y', true},   {"hon", '\n', true},  {"hon", -1, true},
      {"hon", 0, true},       {"hon", 0x100, true}, {"honn", 'n', false}, {"honn", 'x', true},
      {"honnda", 'x', false},
  };
  for (const Case& c : cases) {
    RomajiMatcher m(c.row);
    for (char ch : std::string("hon")) ASSERT_TRUE(m.feed(ch)) << c.row;
    EXPECT_FALSE(m.complete()) << c.row;
    EXPECT_EQ(m.ends_before(c.next), c.ends) << c.row << " before " << c.next;
    EXPECT_EQ(m.complete(), c.ends) << c.row << " before " << c.next;
  }
  RomajiMatcher m("hon");
  for (char c : std::string("hon")) ASSERT_TRUE(m.feed(c));
  EXPECT_FALSE(m.feed('k'));  // no next unit to go on into
  EXPECT_FALSE(m.complete());
  EXPECT_TRUE(m.feed('n'));
  EXPECT_TRUE(m.complete());
  EXPECT_TRUE(m.ends_before('n')) << "a complete row ends before anything";
}

std::string rest_of(const RomajiMatcher& m) {
  const RowRest rest = m.rest();
  return std::string(rest.spelling) + rest.row;
}

// What is left to type: the row's own from the next byte while what is typed follows it, else
// the spelling begun, then the row after the unit; never at a blank.
TEST(RomajiMatcher, RestOfTheRow) {
  const struct {
    const char* row;
    const char* typed;
    const char* rest;
  } cases[] = {
      {"tu.", "", "tu."},
      {"tu.", "t", "u."},   // the row's own spelling so far
      {"tu.", "ts", "u."},  // another spelling goes on as begun
      {"katu.", "ka", "tu."},
      {"ka tu", "ka", "tu"},  // never at a blank
      {"shimbun", "shin", "bun"},
      {"sensei", "sen", "sei"},
      {"sennsei", "sen", "nsei"},
      {"minnna", "min", "nna"},
      {"kinnyoubi", "kin", "nyoubi"},
      {"matcha", "mat", "cha"},
      {"matcha", "mac", "cha"},
      {"thi", "th", "i"},
      {"thi", "te", "xi"},
      {"ressya", "ressh", "a"},
      {"honn ", "honn", ""},
      {" a b ", "ab", ""},
      {"kaxn ka", "kan", "ka"},
      {"kaxn a", "kan", "n a"},
  };
  for (const auto& c : cases) {
    RomajiMatcher m(c.row);
    for (char ch : std::string(c.typed)) ASSERT_TRUE(m.feed(ch)) << c.row << " typed " << c.typed;
    EXPECT_EQ(rest_of(m), c.rest) << c.row << " typed " << c.typed;
    // A miss leaves it where it is.
    EXPECT_FALSE(m.feed('Q'));
    EXPECT_EQ(rest_of(m), c.rest) << c.row << " typed " << c.typed;
    // And the rest as shown types the row to its end.
    for (char ch : rest_of(m)) {
      if (ch != ' ') {
        EXPECT_TRUE(m.feed(ch)) << c.row << " typed " << c.typed << " then " << ch;
      }
    }
    m.ends_before(-1);
    EXPECT_TRUE(m.complete()) << c.row << " typed " << c.typed;
  }
}

// How far a row is typed, and where the unit that took the last byte begins.
TEST(RomajiMatcher, TypedToAndLastTaken) {
  const char* row = "ka tu";
  RomajiMatcher n(row);
  ASSERT_TRUE(n.feed('k'));
  EXPECT_EQ(n.typed_to(), row);
  EXPECT_EQ(n.last_taken_at(), row);
  ASSERT_TRUE(n.feed('a'));
  EXPECT_EQ(n.typed_to(), row + 2);
  ASSERT_TRUE(n.feed('t'));
  EXPECT_EQ(n.typed_to(), row + 2);
  EXPECT_EQ(n.last_taken_at(), row + 3);
}

// Live: a last single n completes the row at once, and gives the keys that would go on with it.
TEST(RomajiMatcher, CompleteLastUnit) {
  char going_on[max_going_on + 1] = "?";
  RomajiMatcher waiting("honn");
  for (char c : std::string("hon")) ASSERT_TRUE(waiting.feed(c));
  ASSERT_TRUE(waiting.complete_last_unit(going_on));
  EXPECT_TRUE(waiting.complete());
  EXPECT_STREQ(going_on, "n'");
  RomajiMatcher within("honnda");
  for (char c : std::string("hon")) ASSERT_TRUE(within.feed(c));
  EXPECT_FALSE(within.complete_last_unit(going_on)) << "the row decides within it";
  RomajiMatcher whole("hon");
  for (char c : std::string("ho")) ASSERT_TRUE(whole.feed(c));
  EXPECT_FALSE(whole.complete_last_unit(going_on));
  ASSERT_TRUE(whole.feed('n'));
  EXPECT_TRUE(whole.complete_last_unit(going_on));
}

TEST(ParseRomaji, UnitsAndTheirKana) {
  auto kana = [](short k) {
    return k < 0 ? std::string("-") : reinterpret_cast<const char*>(kana_table()[k].kana);
  };
  const struct {
    const char* row;
    const char* units;  // each unit: its kind, its bytes, its kana
  } cases[] = {
      {"kyonennhayukigaookatta.", "k:kyo k:ne n:nn k:ha k:yu k:ki k:ga k:o k:o k:ka t:tta l:."},
      {"thi tcha", "k:thi t:tcha"},
      {"konnnithiha", "k:ko n:nn k:ni k:thi k:ha"},
      {"shimbun", "k:shi n:m k:bu n:n"},
      {"kin'en", "k:ki n:n' k:e n:n"},
      {"kanyuu", "k:ka k:nyu k:u"},
      {"n a", "l:n k:a"},                         // a vowel after the blank: no ん
      {"hon da hon ", "k:ho n:n k:da k:ho n:n"},  // blanks are passed over to decide
      {"Tom3", "l:T k:o l:m l:3"},
      {"xtuka xtu", "t:xtuka k:xtu"},
  };
  for (const auto& c : cases) {
    RomajiRow parsed;
    parse_romaji(c.row, parsed);
    std::string units;
    for (int i = 0; i < parsed.count; ++i) {
      const RomajiUnit& u = parsed.units[i];
      units += units.empty() ? "" : " ";
      units += "ktnl"[static_cast<int>(u.kind)];
      units += ':' + std::string(c.row + u.begin, c.row + u.end);
    }
    EXPECT_EQ(units, c.units) << c.row;
  }
  RomajiRow parsed;
  parse_romaji("thitthi", parsed);
  ASSERT_EQ(parsed.count, 2);
  for (const RomajiUnit& u : {parsed.units[0], parsed.units[1]}) {
    EXPECT_EQ(kana(u.kana[0]) + kana(u.kana[1]), "ちティ");
  }
}

// The spellings a unit takes, with the first that is given twice, if any.
std::string listed_twice(const char* row, const RomajiUnit& unit, std::vector<std::string>& all) {
  RomajiSpelling out[512];
  const int n = unit_spellings(row, unit, out, 512);
  EXPECT_LE(n, 512) << row;
  all.clear();
  for (int i = 0; i < n && i < 512; ++i) all.emplace_back(out[i].text);
  for (const std::string& a : all) {
    for (const std::string& b : all) {
      if (&a != &b && a == b) return a + " twice";
    }
  }
  return "";
}

// Whatever a row is, the matcher follows it: each spelling of a unit, the row's own among them,
// completes the unit without a miss, at the row's end and before the next kana, also where a
// longer spelling begins with it (a single n, before nn and n').
TEST(KanaTable, EveryUnitTakesEachOfItsSpellingsWhole) {
  auto check_row = [](const std::string& row, RomajiUnitKind kind, int kana) {
    RomajiRow parsed;
    parse_romaji(row.c_str(), parsed);
    ASSERT_EQ(parsed.count, 1) << row;
    const RomajiUnit& unit = parsed.units[0];
    EXPECT_EQ(unit.kind, kind) << row;
    if (kana >= 0) {
      EXPECT_TRUE(unit.kana[0] == kana || unit.kana[1] == kana) << row;
    }
    std::vector<std::string> all;
    EXPECT_EQ(listed_twice(row.c_str(), unit, all), "") << row;
    EXPECT_NE(std::find(all.begin(), all.end(), row), all.end()) << row << ": own not listed";
    EXPECT_LE(all.size(), static_cast<std::size_t>(max_unit_spellings)) << row << ": no room";
    const std::string then_ka = row + " ka";  // the blank keeps the unit as it is
    for (const std::string& s : all) {
      const Typed t = type_row(row.c_str(), s);
      EXPECT_TRUE(t.missed.empty() && t.complete) << row << " typed " << s;
      const Typed next = type_row(then_ka.c_str(), s + "ka");
      EXPECT_TRUE(next.missed.empty() && next.complete) << then_ka << " typed " << s << "ka";
    }
  };
  const std::span<const KanaSpellings> table = kana_table();
  for (int k = 0; k < static_cast<int>(table.size()); ++k) {
    for (const char* s : table[k].spellings) {
      if (s == nullptr) continue;
      const std::string name = reinterpret_cast<const char*>(table[k].kana);
      check_row(s, name == "ん" ? RomajiUnitKind::syllabic_n : RomajiUnitKind::kana, k);
      if (name == "ん" || name == "っ") continue;
      // っ before the kana, in each form, before each spelling of the unit.
      RomajiRow parsed;
      parse_romaji(s, parsed);
      std::vector<std::string> all;
      listed_twice(s, parsed.units[0], all);
      for (const std::string& spelling : all) {
        for (const std::string& row : with_small_tsu(spelling)) {
          check_row(row, RomajiUnitKind::small_tsu, -1);
        }
      }
    }
  }
  // ん as m before b, m, p has no line of its own.
  RomajiRow parsed;
  parse_romaji("mba", parsed);
  std::vector<std::string> all;
  EXPECT_EQ(listed_twice("mba", parsed.units[0], all), "");
  EXPECT_EQ(all, (std::vector<std::string>{"nn", "n'", "xn", "n", "m"}));
}

// Random rows of printable bytes, kana-like and not: every non-blank byte in exactly one unit, and
// the row's own text typed completes it without a miss.
TEST(RomajiMatcher, AnyPrintableRowTypesAsShown) {
  const std::string bytes = "aaiiuueeoonnnnkstnhmyrwgzdbpjcfvqxltsh'''-.,()[]0189!?A Z  ";
  std::mt19937 random(12345);
  for (int trial = 0; trial < 5000; ++trial) {
    std::string row(random() % 100, ' ');
    for (char& c : row) c = bytes[random() % bytes.size()];
    RomajiRow parsed;
    parse_romaji(row.c_str(), parsed);
    int at = 0;
    for (int i = 0; i < parsed.count; ++i) {
      const RomajiUnit& u = parsed.units[i];
      while (at < u.begin) ASSERT_EQ(row[at++], ' ') << row;
      ASSERT_LT(u.begin, u.end) << row;
      at = u.end;
    }
    while (at < static_cast<int>(row.size())) ASSERT_EQ(row[at++], ' ') << row;

    RomajiMatcher m(row.c_str());
    for (char c : row) {
      if (c != ' ') {
        ASSERT_TRUE(m.feed(c)) << row << " at " << c;
      }
      const RowRest rest = m.rest();
      ASSERT_STREQ(rest.spelling, "") << row;
      ASSERT_TRUE(rest.row >= row.c_str() && rest.row <= row.c_str() + row.size()) << row;
      ASSERT_NE(*rest.row, ' ') << row;
    }
    m.ends_before(-1);
    ASSERT_TRUE(m.complete()) << row;
  }
}

// Any bytes typed at any bytes: a miss leaves the matcher where it was, except that a pending
// single n before a consonant or mark is ん even when that key then misses.
TEST(RomajiMatcher, AMissMovesNothing) {
  std::mt19937 random(777);
  const std::string letters = "aiueonnkstyhmcxl'.-A";
  for (int trial = 0; trial < 5000; ++trial) {
    char row[120];
    const int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) {
      row[i] = trial % 2 == 0 ? letters[random() % letters.size()]
                              : static_cast<char>(1 + random() % 255);
    }
    row[length] = '\0';  // beyond 99 bytes the row is not read
    RomajiMatcher m(row);
    for (int i = 0; i < 150; ++i) {
      const char typed = random() % 2 == 0 ? letters[random() % letters.size()]
                                           : static_cast<char>(random() % 256);
      const unsigned char key = static_cast<unsigned char>(typed);
      const bool letter = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
      const bool may_end_n = (key > ' ' && key < 0x7F && !letter && key != '\'') ||
                             (key >= 'a' && key <= 'z' && std::strchr("aiueony", key) == nullptr);
      const std::string before = rest_of(m);
      if (!m.feed(typed) && !may_end_n) {
        ASSERT_EQ(rest_of(m), before) << row << " typed " << typed;
      }
      const char* rest = m.rest().row;
      ASSERT_TRUE(rest >= row && rest <= row + std::min(length, romaji_row_capacity));
    }
  }
}

// The catalogue's romaji as an input-method user types it, by plain rules: ち chi, つ tsu, ふ fu,
// しゃ sha, ちゃ cha, and ん a single n before a consonant or a mark.
std::string as_input_method_types(std::string_view row) {
  std::string out;
  for (std::size_t i = 0; i < row.size();) {
    const std::string_view at = row.substr(i);
    if (at.starts_with("nn")) {
      const char next = at.size() > 2 ? at[2] : '\0';
      const bool letter = next >= 'a' && next <= 'z';
      const bool single = letter ? std::strchr("aiueony", next) == nullptr : next != '\0';
      out += single ? "n" : "nn";
      i += 2;
    } else if (at.starts_with("thi")) {
      out += "chi";
      i += 3;
    } else if (at.starts_with("tu")) {
      out += "tsu";
      i += 2;
    } else if (at.starts_with("hu")) {
      out += "fu";
      i += 2;
    } else if (at.starts_with("sy")) {
      out += "sh";
      i += 2;
    } else if (at.starts_with("ty")) {
      out += "ch";
      i += 2;
    } else {
      out += row[i++];
    }
  }
  return out;
}

TEST(RomajiMatcher, TypesTheWholeCatalogue) {
  ASSERT_EQ(as_input_method_types("atarashiihakubutukannharaigetukaikannsurusouda."),
            "atarashiihakubutsukanharaigetsukaikansurusouda.");
  ASSERT_EQ(as_input_method_types("konnnithihasyasinnmattya"), "konnnichihashasinmatcha");
  for (const Category& category : catalogue) {
    for (const Triple& sentence : category.sentences) {
      const char* row = reinterpret_cast<const char*>(sentence.romaji);
      RomajiRow parsed;
      parse_romaji(row, parsed);
      for (int i = 0; i < parsed.count; ++i) {
        const RomajiUnit& u = parsed.units[i];
        const unsigned char b = static_cast<unsigned char>(row[u.begin]);
        EXPECT_FALSE(u.kind == RomajiUnitKind::literal && b >= 'a' && b <= 'z')
            << row << ": no kana at " << row + u.begin;
      }
      const Typed shown = type_row(row, row);
      EXPECT_EQ(shown.missed, "") << row;
      EXPECT_TRUE(shown.complete) << row;
      const std::string typed = as_input_method_types(row);
      const Typed input_method = type_row(row, typed);
      EXPECT_EQ(input_method.missed, "") << row << " typed " << typed;
      EXPECT_TRUE(input_method.complete) << row << " typed " << typed;
    }
  }
}

}  // namespace
}  // namespace gt
