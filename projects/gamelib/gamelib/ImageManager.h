#pragma once
// An image pack: one large image and a descriptor of named rectangles in it ("name;x;y;w;h",
// one per line, single-byte text). Frames are handed out as GameImage objects that draw just
// their rectangle.
#include <cstdint>
#include <vector>

#include "common/io/DDataInputStream.h"
#include "common/lang/DString.h"
#include "common/lang/DTypedArray.h"
#include "common/util/DHashtable.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "razterizer/microedition/lcdui/ImageBands.h"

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
  // A pack of which only the rows of the frame sets in use are held (see hold), for a large
  // image that is mostly not drawn; it starts holding `heldSets`, read as hold reads them: a
  // damaged image fails the pack, the image entry noted, when the rows read reach the damage.
  ImageManager(DPtr<DString> packName, const std::vector<DPtr<DString>>& heldSets);

  // A new frame object each call; null when the pack has no frame of that exact name. A frame
  // of a pack that holds only some rows and not this frame's reads its own rows from the image
  // (failures as at the pack's start).
  virtual DPtr<GameImage> getImage(DPtr<DString> name);
  // The frame, for one the game cannot do without: a pack that lacks it is damaged data, its
  // descriptor noted (GameLib::failOnDamagedEntry).
  DPtr<GameImage> requireImage(DPtr<DString> name);
  // A mutable copy of the frame; its transparent pixels hold the colour key. Null when absent
  // or when the frame is empty or reaches outside the pack image.
  virtual DPtr<DImage> createImage(DPtr<DString> name);
  // The frames prefix + "0", prefix + "1", ... up to the first missing index; null when
  // prefix + "0" is missing.
  virtual DPtr<lang::DTypedArray<GameImage>> getImages(DPtr<DString> prefix);
  // getImages of a set the game needs at least `count` frames of (failures as requireImage).
  DPtr<lang::DTypedArray<GameImage>> requireImages(DPtr<DString> prefix, int32_t count);
  // Fails as damaged data naming the descriptor: for what the game needs and the pack lacks.
  [[noreturn]] void failAsDamaged() const;

  // For a pack made with held sets: holds the rows of the frames of the sets `prefixes` names
  // (counted as getImages counts them) and lets go of the others. The rows not held yet are read
  // in one pass over the image, which ends after the last of them. Frames keep the rows they
  // draw from. Rows read in one band with rows of other sets are let go of with those sets.
  // Nothing for a pack held whole.
  void hold(const std::vector<DPtr<DString>>& prefixes);

  // For a pack whose frames are copied opaquely onto the screen in every frame: its image is
  // converted to the screen's format once, here, instead of at each such copy. It costs half
  // the pack's memory again, so packs drawn opaquely only while loading stay as they are.
  void convertForScreen();

  // What the frames draw from; null for a pack that holds only some rows.
  const DPtr<DImage>& packImage() const { return m_image; }
  // The descriptor's name, to name it when a frame the game needs is not in it.
  const DPtr<DString>& descriptor() const { return m_descriptor; }

 private:
  // Rows [top, bottom) of the pack image.
  struct Band {
    int32_t top;
    int32_t bottom;
    DPtr<microedition::lcdui::DImageRaz> rows;
  };

  void readDescriptor();
  void readFrames(DPtr<io::DDataInputStream> in);
  // The rows of the frames of those sets that lie inside the pack, in order, overlaps merged.
  std::vector<microedition::lcdui::RowRange> rowsOf(const std::vector<DPtr<DString>>& prefixes);
  // Reads the ranges from the image, which is read no further than the last of them.
  std::vector<Band> readBands(const std::vector<microedition::lcdui::RowRange>& ranges);

  DPtr<DString> m_packName;
  DPtr<DString> m_descriptor;
  DPtr<util::DHashtable> m_frames;  // name -> DintArray {x, y, w, h}
  DPtr<DImage> m_image;             // null when only bands are held
  // The pack image's size, for a pack of bands; until the image is read, one that rules no
  // frame out.
  int32_t m_width = 0;
  int32_t m_height = 0;
  std::vector<Band> m_bands;
};

}  // namespace tqm::gamelib
