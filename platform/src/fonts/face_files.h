#pragma once
// Where the TrueType file of a face name and style lies, and what the renderer must add to it
// when the family has no file of that style.
#include <string>
#include <string_view>

namespace platform::fonts {

struct FaceFile {
  std::string path;  // empty: no file of the family or its fall-back is installed
  bool synthesizeBold = false;
  bool synthesizeItalic = false;
};

FaceFile findFaceFile(std::u16string_view faceName, bool bold, bool italic);

// While not empty, every face name resolves as this one.
void setPinnedFace(std::u16string faceName);

}  // namespace platform::fonts
