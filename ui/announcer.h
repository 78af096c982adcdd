#pragma once

#include <QString>
#include <QWidget>

namespace tavrilo::ui {

// A child of the window that only screen readers notice: a notification whose name is
// the last announcement. Each Announce makes it showing anew, which screen readers speak
// without moving the focus. It paints nothing, takes no mouse or keyboard input and lies
// beneath every other child of its parent.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  void Announce(const QString& text);
};

}  // namespace tavrilo::ui
