// Draws every image of every layout family, packs the frames, checks each pack as the game
// will read it back and writes the preview sheets.
#include <filesystem>
#include <map>

#include "Builders.h"
#include "art/Artwork.h"
#include "art/PackGeometry.h"
#include "art/PackInventory.h"
#include "art/Preview.h"
#include "art/ScenePreview.h"
#include "Themes.h"

namespace datagen {

namespace art {
namespace {

// Copies the characters unchanged into the archive's byte type.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// One archive: `draw` fills its frames, `rules` lists what `checkPack` demands of them, and
// `geometry` runs layout checks on the decoded frame map. `order` sets how frames are placed on
// the sheet.
struct PackRecipe {
  const char* name;  // archive name without the family folder and extension
  void (*draw)(const ArtContext&, FrameList&);
  std::vector<FrameRule> (*rules)();
  void (*geometry)(const std::string&, const FrameMap&, const Family&, Report&);
  ShelfOrder order = ShelfOrder::tallestFirst;
};

void drawGamePack(const ArtContext& art, FrameList& out) {
  drawCells(art, out);
  drawPaddleAndBalls(art, out);
  drawCapsules(art, out);
  drawEffects(art, out);
  drawCreatures(art, out);
}

void backGeometry(const std::string& entry, const FrameMap& frames, const Family&, Report& report) {
  checkBackGeometry(entry, frames, report);
}

// `buildFamily` looks packs up by these names when it writes the scene previews, so renaming one
// here means renaming it there too.
const PackRecipe kPacks[] = {
    {"img/game.pack", drawGamePack, gamePackRules, checkGameGeometry},
    {"img/menu.pack", drawMenuPack, menuPackRules, checkMenuGeometry},
    {"img/panel.pack", drawPanelPack, panelPackRules, checkPanelGeometry},
    {"img/progress.pack", drawProgressPack, progressPackRules, checkProgressGeometry},
    // Held by frame sets and read down to the last row they need: what is needed first on top.
    {"img/back.pack", drawBackPack, backPackRules, backGeometry, ShelfOrder::drawn},
};

// The folder loses its trailing slash and every "/" becomes "-". For example, "r240/" with
// "game.pack" gives "r240-game.pack.png".
std::string previewName(const Family& family, const std::string& what) {
  std::string name = family.folder.substr(0, family.folder.size() - 1) + "-" + what + ".png";
  for (char& c : name)
    if (c == '/') c = '-';
  return name;
}

}  // namespace

void buildFamily(const ArtContext& art, const Paths& paths, DataSet& out, Report& report) {
  const Family& family = art.family;
  std::map<std::string, BuiltPack> built;
  for (const PackRecipe& pack : kPacks) {
    FrameList frames;
    pack.draw(art, frames);
    // Frames the game copies onto its key colour are made of whole pixels over the page backdrop
    // before packing, as described for `settleOnto`.
    for (const std::string& name : keyedCopies(pack.name)) frames.settle(name, kPageBackdrop);
    const PackFiles files = packFrames(frames, pack.order);
    const std::string entry = family.folder + pack.name;
    out.add(entry + ".txt", bytesOf(files.descriptor));
    out.add(entry + ".png", bytesOf(files.png));
    // Check what the archive holds, not what was drawn.
    Surface image = decodePng(entry + ".png", files.png, report);
    // A pack that does not decode is still added to the archive but is not checked. It is also
    // missing from `built`, so no scene previews are written for this family.
    if (!image) continue;
    const FrameMap map = parseDescriptor(entry + ".txt", files.descriptor, report);
    checkPack(entry, map, image.get(), pack.rules(), report);
    pack.geometry(entry, map, family, report);
    if (!paths.previews.empty())
      writePreview(paths.previews / previewName(family, std::string(pack.name).substr(4)), entry,
                   packItems(map, image.get()));
    // The image is moved in only after its last use above.
    built[pack.name] = BuiltPack{map, std::move(image)};
  }
  // Scene previews need all five packs. They cover the menu theme plus every level theme.
  if (!paths.previews.empty() && built.size() == std::size(kPacks)) {
    std::vector<std::string> themes = {std::string(kMenuTheme)};
    for (auto t : kLevelThemes) themes.emplace_back(t);
    writeMenuPreview(paths.previews / previewName(family, "scene-menu"), family, built["img/menu.pack"],
                     built["img/game.pack"], built["img/back.pack"]);
    for (const auto& theme : themes)
      writeScenePreview(paths.previews / previewName(family, "scene-" + theme), family, built["img/game.pack"],
                        built["img/back.pack"], built["img/panel.pack"], theme);
  }
  // Every single image is added to the archive. Only "img/back" is decoded back and checked, as
  // one frame covering the whole picture.
  std::vector<SingleImage> singles = drawSingleImages(art);
  std::vector<PreviewItem> items;
  for (const SingleImage& s : singles) {
    const std::string png = encodePng(s.image.get());
    const std::string entry = family.folder + s.name + ".png";
    out.add(entry, bytesOf(png));
    const int w = cairo_image_surface_get_width(s.image.get()), h = cairo_image_surface_get_height(s.image.get());
    if (s.name == "img/back") {
      Surface decoded = decodePng(entry, png, report);
      if (decoded) checkPack(entry, {{s.name, {0, 0, w, h}}}, decoded.get(), {single(s.name, true)}, report);
    }
    items.push_back({s.name, s.image.get(), {0, 0, w, h}});
  }
  if (!paths.previews.empty()) writePreview(paths.previews / previewName(family, "images"), family.folder + " images", items);
}

}  // namespace art

// Sizes and colours come from two separate files. Each family is drawn with the shared palette,
// and all families write into the same data set.
void buildImages(const Paths& paths, DataSet& out, Report& report) {
  const art::ArtSections sizes = art::readArtSource(paths.data / "art" / "families.txt", report);
  const art::ArtSections palette = art::readArtSource(paths.data / "art" / "palette.txt", report);
  if (!paths.previews.empty()) std::filesystem::create_directories(paths.previews);
  for (const art::Family& family : art::familiesFrom(sizes, report))
    art::buildFamily(art::ArtContext{family, palette, report}, paths, out, report);
}

}  // namespace datagen
