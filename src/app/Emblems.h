#pragma once

#include "platform/Canvas.h"

namespace vorlanta {

// The program's pictures, drawn on any canvas. Each sets the canvas's scale to its size in pixels
// (origin top left, y down) and covers the whole canvas; it leaves pen, colours and scale as it set them.

// The site emblem of the main window and its icon: a lattice mast radiating on a pale sky.
void DrawSiteEmblem(Canvas& canvas, double width, double height);

// The about box's pictures: the program's icon (a mast with a radiating antenna, square), the power
// density falling off with distance as the distance chart draws it, and the grid map's colour scale from
// blue over green and yellow to red.
void DrawAboutIcon(Canvas& canvas, double size);
void DrawAboutCurve(Canvas& canvas, double width, double height);
void DrawAboutScale(Canvas& canvas, double width, double height);

} // namespace vorlanta
