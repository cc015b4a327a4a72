#pragma once

#include <QPointF>

#include "views/GeometryInputs.h"

namespace vorlanta {

class Canvas;

// The side view's layout for one drawing: the line turned onto the view's axis, the source at the foot of
// its perpendicular on the line, heights and positions at one scale k.
struct SideViewGeometry {
    double aE = 0;                 // bearing of P1 -> P2, radians counter-clockwise from east, 0 .. 2 pi
    float LineViewRotation = 0;    // radians
    QPointF foot;                  // F, m
    double u1 = 0, u2 = 0, uF = 0; // positions along the view's axis, m
    double H = 10;                 // height span, m
    double k = 350;                // twips per metre
    double xF = 4850, x1 = 4850, x2 = 4850;
    double ya = 8200, yo = 8200; // antenna height, observation height
    int facing = 1;              // +1 the antenna faces the view's right, -1 its left
};
SideViewGeometry SideViewGeometryFor(const GeometryInputs& in);

// +1 when an antenna of this azimuth (degrees) faces the right of a view turned by rotation (radians).
int FacingSign(double azimuthDegrees, double lineViewRotation, double pi);

// The side view beneath the patterns: the origin line, the observation height and the line of sight.
void DrawSideViewFirstLayer(Canvas& canvas, const SideViewGeometry& side);
// The side view over the patterns: the antenna with its downtilt and main-beam line, the line points at the
// observation height, the ground, the titles of both views and the labels.
void DrawSideViewSecondLayer(Canvas& canvas, const SideViewGeometry& side, const GeometryInputs& in);

} // namespace vorlanta
