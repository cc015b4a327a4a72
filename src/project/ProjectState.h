#pragma once

#include <QString>
#include <vector>

namespace vorlanta {

// The project that is open.
struct ProjectState {
    QString ProjectPath; // full path of the project file; "" until New or Open succeeds
    // One entry per source by its position in the source list (from 0), in metres: the antenna height
    // hant and the horizontal distance OdlPoziom. Rebuilt by the commands that change or reload the
    // source list; read by the geometry views.
    std::vector<float> SourceAntennaHeights;
    std::vector<float> SourceHorizontalDistances;
    // The largest antenna or observation height of the sources in metres, the side view's vertical scale:
    // set by New, Open and the source commands, raised by the antenna-height boxes.
    float MaxSourceHeight = 0.0f;
};

} // namespace vorlanta
