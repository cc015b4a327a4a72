/*
 * Shows a list of quads in an OpenGL window and feeds its key and mouse events into the view
 * state. When the context is first ready, the quads are compiled into a display list and dropped;
 * from then on a frame only sets light and transform from state_ and replays the list. Key events
 * merely mark codes, which the loop in OpenGlView acts on, and closing the window marks Esc for
 * that loop. Once contextFailed_ is set, the three GL callbacks do nothing.
 */
#include "view3d/ui/Form8.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSurfaceFormat>

#include "platform/ui/Twips.h"
#include "view3d/ui/frmF1.h"

namespace vorlanta::ui {
namespace {

// Display lists, glBegin and the fixed lighting used below do not exist in a core profile, hence
// the compatibility profile.
QSurfaceFormat ViewFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(16);
    return format;
}

QSize ScreenTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return {ToTwips(pixels.width()), ToTwips(pixels.height())};
}

// Compares the whole set of held buttons, so left and right together give Other, and such a move
// neither turns nor shifts the scene.
DragButtons ButtonsOf(Qt::MouseButtons buttons) {
    if (buttons == Qt::LeftButton)
        return DragButtons::Left;
    if (buttons == Qt::RightButton)
        return DragButtons::Right;
    return buttons == Qt::NoButton ? DragButtons::None : DragButtons::Other;
}

} // namespace

Form8::Form8(SceneKind kind, std::vector<SceneQuad> quads, const ScaleColorTable& colours)
    : QOpenGLWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      kind_(kind), quads_(std::move(quads)), colours_(colours) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("3D view"));
    // Must be set before the window is first shown, because the context is created with the format
    // in force then.
    setFormat(ViewFormat());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // every move counts, so that a drag measures from the last position
    setGeometry(Twips(60), Twips(345), Twips(7080), Twips(6975));
}

// The list has to go here, while the base class still holds the context. After an earlier
// ReleaseGlContext this call does nothing.
Form8::~Form8() {
    ReleaseGlContext();
}

void Form8::PlaceFullWidth() {
    const QSize screen = ScreenTwips();
    move(0, 0);
    // resize takes the inner size while the twips figures mean the outer one, so the frame is
    // subtracted. It is known only once the window has been shown, so call this after show().
    const QSize frame = frameGeometry().size() - size();
    resize(Twips(screen.width() - 100) - frame.width(), Twips(screen.height() - 1100) - frame.height());
}

void Form8::SetOuterWidthTwips(int twips) {
    const int frame = frameGeometry().width() - width();
    resize(Twips(twips) - frame, height());
}

// The presence of help_ decides the direction; as a QPointer it turns null when the help window is
// destroyed. The view gives up 2900 twips more than its usual margin of 100, which is just the
// width of the help, so both together are as wide as the view alone.
void Form8::ToggleKeyHelp() {
    const QSize screen = ScreenTwips();
    if (help_) {
        help_->close();
        SetOuterWidthTwips(screen.width() - 100);
    } else {
        SetOuterWidthTwips(screen.width() - 3000);
        help_ = new frmF1(this);
        // Read after the narrowing above: the help starts where the view, placed at x 0, now ends.
        const int left = ToTwips(frameGeometry().width());
        help_->setGeometry(Twips(left), 0, Twips(2900), Twips(screen.height() - 1100));
        help_->show();
    }
    // Opening the help can take the focus away; the view needs it back for its keys, including the
    // next F1.
    activateWindow();
    setFocus();
}

void Form8::ReleaseGlContext() {
    if (GlSceneList == 0 || !context())
        return;
    // glDeleteLists acts on the current context, so the view's own must be made current first.
    // Zeroing GlSceneList afterwards makes a repeated call harmless.
    makeCurrent();
    glDeleteLists(GlSceneList, 1);
    doneCurrent();
    GlSceneList = 0;
}

void Form8::initializeGL() {
    if (contextFailed_)
        return;
    PrepareGlScene();
}

void Form8::resizeGL(int width, int height) {
    if (!contextFailed_)
        SetGlProjection(width, height);
}

void Form8::paintGL() {
    if (!contextFailed_)
        RenderGlFrame();
}

void Form8::SetGlProjection(int width, int height) {
    // A window without inner height would make the aspect ratio below divide by zero.
    if (height == 0)
        height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The 45 degrees are vertical: at the opening distance of 25 the view reaches 25 tan(22.5) =
    // 10.4 units above and below the centre, so a pattern of radius 10 just fits there.
    gluPerspective(45.0, static_cast<double>(width) / height, 0.1, 100.0);
    // The model matrix must stay selected: RenderGlFrame loads its identity without choosing a
    // matrix mode.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Form8::PrepareGlScene() {
    BuildSurfaceList();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f); // opaque: the widget is composited over its window
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

// One batch of quads, each with its own colour and normal; quads marked as not drawn are left out.
void Form8::BuildSurfaceList() {
    GlSceneList = glGenLists(1);
    glNewList(GlSceneList, GL_COMPILE);
    glBegin(GL_QUADS);
    for (const SceneQuad& quad : quads_) {
        // A quad is skipped before any vertex is sent, since GL_QUADS groups vertices by fours;
        // the upper check keeps the lookup within entries 0..1000.
        if (!quad.Drawn() || quad.colorIndex > 1000)
            continue;
        const Rgb& colour = colours_[quad.colorIndex];
        glColor3f(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f);
        glNormal3f(quad.normalX, quad.normalY, quad.normalZ);
        for (int i = 0; i < 4; ++i)
            glVertex3f(quad.x[i], quad.y[i], quad.z[i]);
    }
    glEnd();
    glEndList();
    // The quads live on in the list; the window need not keep them.
    quads_.clear();
    // clear() alone would keep the memory: 250,000 quads of 64 bytes are 16 MB.
    quads_.shrink_to_fit();
}

void Form8::RenderGlFrame() {
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    // With lighting on, glColor3f would have no effect by itself; this makes it set the ambient
    // and diffuse material of front faces.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    // Set under the identity matrix: the light stays where the viewer is.
    const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1.0f};
    const GLfloat diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat position[] = {20.0f, 0.0f, 20.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    // The calls reach a vertex in reverse order: turned by GlRotX, then GlRotY, then moved. So the
    // scene turns about its own centre however far it is panned.
    glTranslatef(state_.GlPanX, state_.GlPanY, state_.GlDistance);
    glRotatef(-state_.GlRotY, 0.0f, 1.0f, 0.0f);
    glRotatef(-state_.GlRotX, 1.0f, 0.0f, 0.0f);
    if (GlSceneList != 0)
        glCallList(GlSceneList);
    // Drawn under the same transform, so the axes turn with the scene: red along +x, green along
    // -y, blue along +z.
    if (state_.GlShowAxes) {
        const struct {
            GLfloat r, g, b, x, y, z;
        } axes[] = {{1, 0, 0, 100, 0, 0}, {0, 1, 0, 0, -100, 0}, {0, 0, 1, 0, 0, 100}};
        for (const auto& axis : axes) {
            glColor3f(axis.r, axis.g, axis.b);
            glBegin(GL_LINES);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glVertex3f(axis.x, axis.y, axis.z);
            glEnd();
        }
    }
}

void Form8::keyPressEvent(QKeyEvent* event) {
    if (const auto code = ViewKeyCode(event->key(), event->modifiers() & Qt::KeypadModifier))
        ViewKeyDown(state_, *code);
    event->accept();
}

void Form8::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats as press and release pairs; only the real release lifts it.
    if (event->isAutoRepeat())
        return;
    if (const auto code = ViewKeyCode(event->key(), event->modifiers() & Qt::KeypadModifier))
        ViewKeyUp(state_, *code);
    event->accept();
}

void Form8::mouseMoveEvent(QMouseEvent* event) {
    ViewMouseMove(state_, ButtonsOf(event->buttons()), event->position().x(), event->position().y());
}

void Form8::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void Form8::closeEvent(QCloseEvent* event) {
    // No frames follow once the window is hidden, so it is the timer in OpenGlView that runs the
    // pass which finds this mark.
    state_.GlKeys[viewkeys::Escape] = true; // the loop ends at its next pass
    if (help_)
        help_->close();
    event->accept();
}

} // namespace vorlanta::ui
