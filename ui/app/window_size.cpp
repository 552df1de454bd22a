#include "app/window_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "app/session.h"

namespace braidor::ui {
namespace {

constexpr const char* kNameProperty = "braidor_size_name";

// Writes the window's size into the settings file when it is hidden.
class SizeMemory : public QObject {
public:
    SizeMemory(QWidget* window, app::Session& session) : QObject(window), session_(session) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            auto* window = static_cast<QWidget*>(watched);
            const std::string name = window->property(kNameProperty).toString().toStdString();
            const app::Settings::WindowSize size{window->width(), window->height()};
            auto& sizes = session_.settings().window_sizes;
            const auto known = sizes.find(name);
            // Nothing to remember of a window never enlarged.
            const bool changed = known == sizes.end() ? window->size() != window->minimumSize() : known->second != size;
            if (!name.empty() && changed) {
                sizes[name] = size;
                // A size that cannot be written is only not remembered.
                (void)session_.save_settings();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    app::Session& session_;
};

// Moves and stretches the controls that follow the window by as much as the
// window grows or shrinks (what else places them is kept).
class Followers : public QObject {
public:
    explicit Followers(QWidget* window) : QObject(window), last_(window->size()) { window->installEventFilter(this); }
    void add(QWidget* control, unsigned how) { controls_.push_back({control, how}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const QSize size = static_cast<QWidget*>(watched)->size();
            const QSize grown = size - last_;
            last_ = size;
            for (const Control& c : controls_) {
                if (c.widget.isNull()) continue;
                QRect r = c.widget->geometry();
                r.translate(c.how & kMoveRight ? grown.width() : 0, c.how & kMoveDown ? grown.height() : 0);
                if (c.how & kGrowWide) r.setWidth(r.width() + grown.width());
                if (c.how & kGrowTall) r.setHeight(r.height() + grown.height());
                c.widget->setGeometry(r);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Control {
        QPointer<QWidget> widget;
        unsigned how;
    };
    QSize last_;
    std::vector<Control> controls_;
};

}  // namespace

void follow_window(QWidget* control, unsigned how) {
    QWidget* window = control->parentWidget();
    Followers* followers = nullptr;
    for (QObject* child : window->children())
        if (auto* found = dynamic_cast<Followers*>(child)) followers = found;
    if (followers == nullptr) followers = new Followers(window);
    followers->add(control, how);
}

QRect screen_room(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
}

namespace {

// The size of the window frame around the client area (title bar,
// borders); before the window system has told it, room for a usual one.
QSize frame_extra(const QWidget* window) {
    const QSize extra = window->frameGeometry().size() - window->geometry().size();
    return extra.isEmpty() ? QSize(16, 40) : extra;
}

void move_onto(QWidget* window, const QRect& room) {
    const QSize extra = frame_extra(window);
    QRect frame(window->frameGeometry().topLeft(), window->size() + extra);
    if (frame.right() > room.right()) frame.moveRight(room.right());
    if (frame.bottom() > room.bottom()) frame.moveBottom(room.bottom());
    if (frame.left() < room.left()) frame.moveLeft(room.left());
    if (frame.top() < room.top()) frame.moveTop(room.top());
    if (frame.topLeft() != window->frameGeometry().topLeft()) window->move(frame.topLeft());
}

}  // namespace

void open_resizable(QWidget* window, app::Session& session, const std::string& name, QSize least) {
    if (window->property(kNameProperty).isNull()) new SizeMemory(window, session);
    window->setProperty(kNameProperty, QString::fromStdString(name));
    const QRect room = screen_room(window);
    const QSize fits = room.size() - frame_extra(window);
    // A window laid out by a layout needs at least what its texts need.
    least = least.expandedTo(window->minimumSizeHint());
    // A window whose controls stand where they were placed (and follow it)
    // would overlap them below its own size: only a window that lays itself
    // out shrinks to a smaller screen.
    bool placed_controls = false;
    for (QObject* child : window->children()) placed_controls = placed_controls || dynamic_cast<Followers*>(child);
    const QSize smallest = placed_controls ? least : least.boundedTo(fits);
    window->setMinimumSize(smallest);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QSize size = least;
    const auto& sizes = session.settings().window_sizes;
    if (const auto remembered = sizes.find(name); remembered != sizes.end())
        size = QSize(remembered->second.width, remembered->second.height);
    window->resize(size.boundedTo(fits).expandedTo(smallest));
    move_onto(window, room);
}

}  // namespace braidor::ui
