// Drawing helpers on cairo shared by every image of the data set.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace datagen::art {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// An ARGB32 surface of w x h, cleared to transparent.
Surface newSurface(int w, int h);

// Runs draw on a fresh context of the surface; the context is destroyed afterwards.
void paintOn(cairo_surface_t* s, const std::function<void(cairo_t*)>& draw);

struct Rgb {
  double r, g, b;
};

// 0xRRGGBB.
Rgb rgb(std::uint32_t hex);
// Mixes towards white (amount > 0) or black (amount < 0), |amount| <= 1.
Rgb shade(Rgb c, double amount);
Rgb mix(Rgb a, Rgb b, double t);

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

struct Stop {
  double offset;
  Rgb colour;
  double alpha = 1.0;
};
// Fills the current path with a top-to-bottom gradient running from y0 to y1.
void fillVertical(cairo_t* cr, double y0, double y1, std::initializer_list<Stop> stops, bool preserve = false);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A closed regular star or polygon: n points alternating between radii r1 and r2 (r2 = r1 for a polygon).
void starPath(cairo_t* cr, double cx, double cy, int points, double r1, double r2, double turn);

// A square-ish tile with a bevelled rim and a glossy face, filling (x, y, w, h) completely.
void bevelTile(cairo_t* cr, double x, double y, double w, double h, Rgb base, double bevel);
// A glossy sphere of radius r at (cx, cy) lit from the top-left.
void glossSphere(cairo_t* cr, double cx, double cy, double r, Rgb base, double alpha = 1.0);
// A highlight band across the upper half of a rounded shape.
void glossBand(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha);

// Bold sans text, its ink centred on (cx, cy); outline > 0 draws a dark rim first.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                 double outline, Rgb rim);
// The advance width of text at size, for fitting text to a box.
double textWidth(cairo_t* cr, const std::string& text, double size);

// PNG (8-bit RGBA) of the surface, as written to the archive.
std::string encodePng(cairo_surface_t* s);

}  // namespace datagen::art
