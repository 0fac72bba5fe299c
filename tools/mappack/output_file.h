#pragma once
// The pack written safely: into a new file of its own beside the target, then renamed
// over it. The target may be a new name or an old regular file, never a folder, a
// device, a symbolic link or one of the conversion's inputs.
#include <string>
#include <vector>

namespace zed::mappack {

// Throws InputError when the target may not be written: what it is, and that the
// teacher should name another file.
void checkOutputTarget(const std::string& path, const std::vector<std::string>& inputs);

// Writes the text; false (with nothing left behind) when it cannot.
bool writeBeside(const std::string& path, const std::string& text);

// The files a conversion reads: the outline (with a Shapefile's companion files) and
// the places.
std::vector<std::string> conversionInputs(const std::string& outline, const std::string& places);

}  // namespace zed::mappack
