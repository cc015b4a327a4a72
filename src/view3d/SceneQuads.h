#pragma once

#include <QString>
#include <array>
#include <vector>

#include "calc/CurrentPattern.h"
#include "grid/GridResult.h"
#include "grid/ScaleColors.h"

namespace vorlanta {

// One quadrilateral of a 3D scene: its four corners in drawing order, the normal that lights it and the
// entry of the scale colours that colours it (0..1000; negative: the quad is not drawn). Scene units: the
// grid spans x and y from -5 to 5 and the scale maximum stands 10 high; a pattern's largest value lies
// 10 from the centre.
struct SceneQuad {
    std::array<float, 4> x{};
    std::array<float, 4> y{};
    std::array<float, 4> z{};
    float normalX = 0.0f;
    float normalY = 0.0f;
    float normalZ = 0.0f;
    int colorIndex = 0;

    bool Drawn() const { return colorIndex >= 0; }
};

// Which surface a view shows: it decides what the C key does with the picture.
enum class SceneKind { GridSurface = 1, PatternSurface = 2 };

// The entry of the scale colours for a computed index: a figure that is not a number or infinite counts
// as 0; a negative one stays negative (the quad is left out); above 1000 it is 1000. So the colours are
// never read outside 0..1000.
int SceneColorIndex(double index);

// The most quads a side of the grid surface has: about 250,000 quads in all, which the view draws at
// several frames a second on a software renderer.
inline constexpr int kGridSurfaceQuadsASide = 500;

// The grid result as a surface: one quad for every square of four neighbouring points of the result's
// N x N points, (N - 1)^2 quads, point c of row r at x = 10 c / N - 5, y = 10 r / N - 5, z = 10 v / M.
// M is the "Max scale" figure; 0 (or a figure that is not a finite number) counts as 1. A square with a
// corner below 0 (a point inside a validity radius) or whose first point has a negative index is left
// out; a point whose value is not a finite number counts as 0. The normal is the one the drawn corners
// face (up for a flat square).
// A grid of more than quadsASide squares a side is drawn coarser, with at most quadsASide quads a side,
// each covering a block of s x s squares (s the smallest whole number that keeps within the limit; the
// last block of a side narrower). Corners stay on grid points, and each stands as high as the highest
// point of its block (the points from its own up to the next corner's); a quad is drawn when a square
// it covers is, in the colour of the hottest of those squares, so that no hot spot is lost. A corner
// whose points all lie within a validity radius takes the height of its quad's highest other corner.
std::vector<SceneQuad> BuildGridSurfaceQuads(const GridResult& result, double maxScale,
                                             int quadsASide = kGridSurfaceQuadsASide);

// "The pattern has no value above 0.": a 3D pattern that cannot be scaled to its largest value.
QString PatternWithoutValueMessage();

// A 3D pattern (rows PHI 0..360, THETA 0..180; missing rows count as 0) as a closed surface scaled to its
// largest value: one quad for every whole-degree cell, 361 x 181 = 65,341, quad 181 PHI + THETA, each
// corner at the distance 10 F from the centre in its direction (THETA 0 up, PHI 0 at THETA 90 towards
// the viewer, PHI 90 to the left), coloured by the value of its first corner; normals point outwards.
// Values that are not finite numbers count as 0. Fails (vorlanta::Error, PatternWithoutValueMessage)
// when no value is above 0.
std::vector<SceneQuad> BuildPatternSurfaceQuads(const Pattern3DRows& table);

// The number of quads of the pattern surface.
inline constexpr int kPatternSurfaceQuads = 361 * 181;

} // namespace vorlanta
