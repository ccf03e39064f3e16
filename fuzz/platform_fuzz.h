// The sandboxed platform layer of the fuzz targets.
#pragma once

namespace gt::platform {

// The only file open_for_reading opens, whatever name it is given; nullptr opens nothing.
extern const char* sandbox_file;

}  // namespace gt::platform
