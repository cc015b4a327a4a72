#pragma once

namespace vorlanta {

// The picture the geometry views are drawn on, in twips: the top view above the separator, the side view
// below it.
inline constexpr double kGeometryPictureWidth = 9700;
inline constexpr double kGeometryPictureHeight = 8895;
inline constexpr double kGeometrySeparatorY = 3950;

// What the geometry views show of the current source and the project, in metres and degrees. Empty
// fields have been stored as 0 before; values that are not finite count as 0.
struct GeometryInputs {
    float OdlX = 0, OdlY = 0;                         // source position, X east, Y north
    float Azymut = 0;                                 // degrees clockwise from north
    float hant = 0;                                   // antenna height
    float hodb = 0;                                   // observation height
    float Downtilt = 0;                               // degrees, positive downwards
    float Pkt1X = 0, Pkt1Y = 0, Pkt2X = 0, Pkt2Y = 0; // the calculation line's two points
    float MaxSourceHeight = 0;                        // the largest antenna height of the project's sources
    float PiValue = static_cast<float>(3.14159265358979323846);
};

} // namespace vorlanta
