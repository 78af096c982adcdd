#include "ui/announcer.h"

namespace tavrilo::ui {

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // A size of zero would make it invisible to screen readers as well.
  setGeometry(0, 0, 1, 1);
  hide();
}

void Announcer::Announce(const QString& text) {
  setAccessibleName(text);
  // Screen readers speak a notification when it becomes showing, so a repeated text
  // must be hidden first to be spoken again.
  hide();
  lower();
  show();
}

}  // namespace tavrilo::ui
