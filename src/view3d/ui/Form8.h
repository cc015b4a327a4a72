#pragma once

#include <QOpenGLWidget>
#include <QPointer>
#include <vector>

#include "grid/ScaleColors.h"
#include "view3d/SceneQuads.h"
#include "view3d/ViewState.h"
#include "view3d/ui/frmF1.h"

namespace vorlanta::ui {

// The 3D window: draws a scene of coloured, lit quads with OpenGL 1.1 (compiled once into a display
// list; a frame sets the light and the transform and replays it) and keeps the view state that its keys
// and mouse change. Key presses only mark keys as down; the view's loop (OpenGlView) acts on them once per
// frame. Closing the window, like Esc, asks the loop to end.
class Form8 : public QOpenGLWidget {
    Q_OBJECT
public:
    // The scene and the scale colours it is coloured with, as they are when the view opens.
    Form8(SceneKind kind, std::vector<SceneQuad> quads, const ScaleColorTable& colours);
    ~Form8() override;

    ViewState& State() { return state_; }
    SceneKind Kind() const { return kind_; }
    // Makes the window draw nothing, as when no rendering context could be made.
    void SetContextFailed() { contextFailed_ = true; }
    bool ContextFailed() const { return contextFailed_ || !isValid(); }

    // F1: opens the key help beside the window, narrowing it, or closes it and widens the window again.
    void ToggleKeyHelp();
    frmF1* KeyHelp() const { return help_; }
    // The size the window takes when it opens or the help closes: the screen less 100 x 1100 twips.
    void PlaceFullWidth();

    // Deletes the display list while the context can still be made current; nothing without one.
    void ReleaseGlContext();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetGlProjection(int width, int height);
    void PrepareGlScene();
    void BuildSurfaceList();
    void RenderGlFrame();
    void SetOuterWidthTwips(int twips);

    SceneKind kind_;
    std::vector<SceneQuad> quads_;
    ScaleColorTable colours_;
    ViewState state_;
    unsigned GlSceneList = 0;
    bool contextFailed_ = false;
    QPointer<frmF1> help_;
};

} // namespace vorlanta::ui
