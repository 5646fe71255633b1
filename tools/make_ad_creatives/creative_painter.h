#pragma once

#include <string>

#include "picture_canvas.h"

namespace make_ad_creatives {

// Draws the pictures of one house ad from shapes: a square icon, a 16:9 main picture and a
// 320 × 50 banner (at twice the size), all in the ad's accent colour around its motif.
class CreativePainter {
public:
    CreativePainter(std::string motif, make_assets::Paint accent);

    void DrawIcon(make_assets::PictureCanvas& canvas) const;
    void DrawImage(make_assets::PictureCanvas& canvas) const;
    void DrawBanner(make_assets::PictureCanvas& canvas) const;

    // The networks' own marks.
    static void DrawAdChoices(make_assets::PictureCanvas& canvas);
    static void DrawClose(make_assets::PictureCanvas& canvas);

private:
    // The ad's motif centred at (cx, cy), size pixels across.
    void DrawMotif(make_assets::PictureCanvas& canvas, float cx, float cy, float size) const;
    void DrawCat(make_assets::PictureCanvas& canvas, float cx, float cy, float s) const;
    void DrawPlane(make_assets::PictureCanvas& canvas, float cx, float cy, float s) const;
    void DrawFlower(make_assets::PictureCanvas& canvas, float cx, float cy, float s) const;
    void DrawPlanet(make_assets::PictureCanvas& canvas, float cx, float cy, float s) const;

    std::string _motif;
    make_assets::Paint _accent;
};

}  // namespace make_ad_creatives
