/*
 * Reads pack descriptors and checks a decoded pack image against its frame rules. decodePng turns
 * the PNG bytes into a newly made surface; parseDescriptor turns "name;x;y;w;h" lines into a
 * name-sorted frame map; checkPack then tests each frame's bounds, each required frame and set
 * count, each set's contiguity and, for opaque rules, each pixel. Every problem goes to the Report
 * under the pack entry, and the work carries on past bad lines and frames, so one run lists all
 * failures.
 */
#include "art/PackRules.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <sstream>

namespace datagen::art {

namespace {

// The whole field must parse as a decimal int; an empty field, trailing text or a leading '+'
// fails, but from_chars accepts a leading '-'.
bool parseField(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// getline yields no part for an empty trailing piece, so "a;b;" splits into two parts and text
// ending in a newline gets no blank last line.
std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

// Frames name + digits past the end of the contiguous run.
std::vector<std::string> strays(const FrameMap& frames, const std::string& name, int count) {
  std::vector<std::string> out;
  // The map is sorted, so keys starting with name follow lower_bound in one run; the loop stops at
  // the first key without that prefix.
  for (auto it = frames.lower_bound(name); it != frames.end() && it->first.rfind(name, 0) == 0; ++it) {
    std::string rest = it->first.substr(name.size());
    int index = 0;
    // Only a canonical index of one to three digits at or beyond count counts as a stray: with
    // bl20, bl21 and bl23, bl23 is a stray, while for set "pl" the key "pl0g" is not.
    if (!rest.empty() && rest.size() <= 3 && std::isdigit(static_cast<unsigned char>(rest[0])) &&
        parseField(rest, index) && std::to_string(index) == rest && index >= count)
      out.push_back(it->first);
  }
  return out;
}

void checkOpaque(const std::string& entry, const std::string& name, const FrameRect& r,
                 cairo_surface_t* image, Report& report) {
  // Each pixel is read as a native 32-bit word with alpha in the top byte, the layout cairo uses
  // for ARGB32 surfaces.
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      std::uint32_t px;
      std::memcpy(&px, data + y * stride + x * 4, 4);
      // Only the first bad pixel is reported, so a frame gets at most one opaque failure.
      if ((px >> 24) != 0xFF) {
        report.fail(entry, name, "drawn opaque but has a transparent pixel at " +
                                     std::to_string(x - r.x) + "," + std::to_string(y - r.y));
        return;
      }
      // With alpha at 0xFF, the low 24 bits are the plain colour, so a pure key-colour pixel is
      // caught.
      if ((px & 0xFFFFFF) == 0xFF00FF) {
        report.fail(entry, name, "drawn opaque but has a key-colour pixel");
        return;
      }
    }
}

}  // namespace

FrameMap parseDescriptor(const std::string& entry, const std::string& text, Report& report) {
  FrameMap frames;
  int number = 0;
  for (const std::string& raw : split(text, '\n')) {
    ++number;
    std::string line = raw;
    // A trailing carriage return is dropped so CRLF files parse the same as LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fields = split(line, ';');
    FrameRect r;
    // At least five fields are needed and any extra fields are ignored; a bad line is reported by
    // its 1-based number and skipped.
    if (fields.size() < 5 || fields[0].empty() || !parseField(fields[1], r.x) ||
        !parseField(fields[2], r.y) || !parseField(fields[3], r.w) || !parseField(fields[4], r.h)) {
      report.fail(entry, "line " + std::to_string(number),
                  line.empty() ? "empty line (fails the whole pack)" : "not name;x;y;w;h");
      continue;
    }
    // The frame is still stored after this report; the loop stops at the first offending byte.
    for (char c : line)
      if (static_cast<unsigned char>(c) >= 0x80 || c == ' ') {
        report.fail(entry, fields[0], "name or numbers hold a blank or a non-ASCII byte");
        break;
      }
    // A repeated name overwrites the earlier line's rectangle.
    frames[fields[0]] = r;
  }
  return frames;
}

// Empty or negative rectangles fail even when their corners lie within the image.
bool liesInside(const FrameRect& r, cairo_surface_t* image) {
  return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= cairo_image_surface_get_width(image) &&
         r.y + r.h <= cairo_image_surface_get_height(image);
}

// Counts name0, name1, ... up to the first missing index, so a gap ends the set.
int setCount(const FrameMap& frames, const std::string& name) {
  int n = 0;
  while (frames.count(name + std::to_string(n))) ++n;
  return n;
}

void checkPack(const std::string& entry, const FrameMap& frames, cairo_surface_t* image,
               const std::vector<FrameRule>& rules, Report& report) {
  const int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
  // Bounds are checked for every frame in the map, including frames that no rule names.
  for (const auto& [name, r] : frames)
    if (!liesInside(r, image))
      report.fail(entry, name, "frame " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                                   std::to_string(r.w) + "x" + std::to_string(r.h) +
                                   " lies outside the pack image " + std::to_string(iw) + "x" +
                                   std::to_string(ih));
  for (const FrameRule& rule : rules) {
    std::vector<std::string> names;
    if (!rule.set) {
      if (!frames.count(rule.name)) report.fail(entry, rule.name, "required frame missing");
      else names.push_back(rule.name);
    } else {
      int count = setCount(frames, rule.name);
      if (count < rule.minCount)
        report.fail(entry, rule.name + "0..", "set holds " + std::to_string(count) +
                                                  " frames, needs at least " + std::to_string(rule.minCount));
      if (count > rule.maxCount)
        report.fail(entry, rule.name + "0..", "set holds " + std::to_string(count) +
                                                  " frames, at most " + std::to_string(rule.maxCount) + " allowed");
      // Frames past a gap are reported one by one, since setCount stopped before them.
      for (const auto& stray : strays(frames, rule.name, count))
        report.fail(entry, stray, "set " + rule.name + " is not contiguous from 0");
      for (int i = 0; i < count; ++i) names.push_back(rule.name + std::to_string(i));
    }
    // Opacity is tested only on frames that exist and lie inside the image, so the pixel loop
    // never reads outside the surface.
    if (!rule.opaque) continue;
    for (const auto& n : names) {
      const FrameRect& r = frames.at(n);
      if (liesInside(r, image)) checkOpaque(entry, n, r, image, report);
    }
  }
}

Surface decodePng(const std::string& entry, const std::string& png, Report& report) {
  struct Reader {
    const std::string* bytes;
    size_t at = 0;
  } reader{&png};
  // cairo pulls the stream in chunks; a request larger than what remains returns a read error, so
  // a truncated PNG fails to decode.
  auto read = [](void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  };
  Surface s(cairo_image_surface_create_from_png_stream(read, &reader));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
    report.fail(entry, "image", "does not decode as PNG");
    // On failure an empty Surface is returned.
    return nullptr;
  }
  // Cairo may decode a PNG without alpha to a format whose top byte is unset, so the pixels are
  // copied with the SOURCE operator onto a fresh surface from newSurface; checkOpaque can then
  // read a defined alpha byte.
  Surface argb = newSurface(cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get()));
  paintOn(argb.get(), [&](cairo_t* cr) {
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
  });
  return argb;
}

}  // namespace datagen::art
