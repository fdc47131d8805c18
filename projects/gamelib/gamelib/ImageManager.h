#pragma once
// An image pack: one large image and a descriptor of named rectangles in it ("name;x;y;w;h",
// one per line, single-byte text). Frames are handed out as GameImage objects that draw just
// their rectangle.
#include <cstdint>

#include "common/io/DDataInputStream.h"
#include "common/lang/DString.h"
#include "common/lang/DTypedArray.h"
#include "common/util/DHashtable.h"
#include "graphics_common/microedition/lcdui/DImage.h"

namespace tqm::gamelib {

using lang::DPtr;
using lang::DString;
using microedition::lcdui::DImage;

class GameImage;

class ImageManager : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(ImageManager)

  // Reads the descriptor `packName` + ".txt", then the image `packName`. A line with fewer
  // than five fields or a field that is not a number fails the whole pack; empty lines are
  // skipped. The entry that fails the pack is noted (GameLib::noteDamagedEntry).
  explicit ImageManager(DPtr<DString> packName);

  // A new frame object each call; null when the pack has no frame of that exact name.
  virtual DPtr<GameImage> getImage(DPtr<DString> name);
  // A mutable copy of the frame; its transparent pixels hold the colour key. Null when absent
  // or when the frame is empty or reaches outside the pack image.
  virtual DPtr<DImage> createImage(DPtr<DString> name);
  // The frames prefix + "0", prefix + "1", ... up to the first missing index; null when
  // prefix + "0" is missing.
  virtual DPtr<lang::DTypedArray<GameImage>> getImages(DPtr<DString> prefix);

  // For a pack whose frames are copied opaquely onto the screen in every frame: its image is
  // converted to the screen's format once, here, instead of at each such copy. It costs half
  // the pack's memory again, so packs drawn opaquely only while loading stay as they are.
  void convertForScreen();

  // What the frames draw from.
  const DPtr<DImage>& packImage() const { return m_image; }
  // The descriptor's name, to name it when a frame the game needs is not in it.
  const DPtr<DString>& descriptor() const { return m_descriptor; }

 private:
  void readFrames(DPtr<io::DDataInputStream> in);

  DPtr<DString> m_descriptor;
  DPtr<util::DHashtable> m_frames;  // name -> DintArray {x, y, w, h}
  DPtr<DImage> m_image;
};

}  // namespace tqm::gamelib
