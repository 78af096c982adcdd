#include "ui/accessible_roles.h"

#include <mutex>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

#include "ui/announcer.h"
#include "ui/main_window.h"

namespace tavrilo::ui {

namespace {

// Qt asks the factory for each class of the object's hierarchy, most derived first.
QAccessibleInterface* RoleFactory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (className == QLatin1String(MainWindow::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (className == QLatin1String(Announcer::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&RoleFactory); });
}

}  // namespace tavrilo::ui
