/*
 * Gives the main window, Announcer and every tab bar their own accessibility interfaces through a
 * factory registered with Qt, then installs the results box's interface. For a tab bar,
 * AccessibleTabList makes one AccessibleTab per tab only when a screen reader first asks for it,
 * registers it with QAccessible, keeps its id, and deletes every kept id when the list goes away.
 * Each AccessibleTab holds a guarded pointer to its bar and a fixed index, so it turns invalid
 * once the bar is destroyed or has fewer tabs. InstallAccessibleRoles must run before the first
 * window is built.
 */
#include "ui/accessible_roles.h"

#include <mutex>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTabBar>
#include <QWidget>

#include "ui/announcer.h"
#include "ui/main_window.h"
#include "ui/results_box/results_box_accessible.h"

namespace tavrilo::ui {

namespace {

// One tab of a tab bar.
class AccessibleTab final : public QAccessibleInterface {
 public:
  AccessibleTab(QTabBar* bar, int index) : bar_(bar), index_(index) {}

  // The guarded pointer turns null when the bar is destroyed, and a removed tab pushes the index
  // out of range; every accessor below answers empty while this is false.
  bool isValid() const override { return !bar_.isNull() && index_ < bar_->count(); }
  QObject* object() const override { return nullptr; }
  // For a QTabBar, RoleFactory answers this query, so the parent is the AccessibleTabList.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    // Strips mnemonic markers, so a caption "&Draw" is spoken as "Draw".
    if (kind == QAccessible::Name) return QString(bar_->tabText(index_)).remove(QLatin1Char('&'));
    if (kind == QAccessible::Description) return bar_->tabToolTip(index_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect tab = bar_->tabRect(index_);
    // tabRect is in the bar's coordinates; accessibility rectangles are in screen coordinates.
    return {bar_->mapToGlobal(tab.topLeft()), tab.size()};
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.selectable = true;
    state.selected = bar_->currentIndex() == index_;
    state.disabled = !bar_->isTabEnabled(index_);
    state.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
    return state;
  }

 private:
  QPointer<QTabBar> bar_;
  int index_;
};

// A tab bar whose children are its tabs only. Qt's own interface lists the bar's scroll
// buttons too, even where they never show.
class AccessibleTabList final : public QAccessibleWidget {
 public:
  explicit AccessibleTabList(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  // The interfaces are owned by Qt's registry by id; only ids made by child() are here.
  ~AccessibleTabList() override {
    for (const QAccessible::Id id : tabs_) QAccessible::deleteAccessibleInterface(id);
  }
  AccessibleTabList(const AccessibleTabList&) = delete;
  AccessibleTabList& operator=(const AccessibleTabList&) = delete;

  int childCount() const override { return Bar()->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= Bar()->count()) return nullptr;
    // Fills the gaps up to index, so asking first for child(2) creates tabs 0, 1 and 2 in that
    // order, each with its position as its index.
    while (tabs_.size() <= static_cast<std::size_t>(index)) {
      tabs_.push_back(QAccessible::registerAccessibleInterface(new AccessibleTab(Bar(), static_cast<int>(tabs_.size()))));
    }
    return QAccessible::accessibleInterface(tabs_[static_cast<std::size_t>(index)]);
  }
  // Only tabs already created can match; any other interface gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
      if (QAccessible::accessibleInterface(tabs_[i]) == child) return static_cast<int>(i);
    }
    return -1;
  }
  QString text(QAccessible::Text kind) const override {
    // The list is named after the current tab's caption; a bar with no tabs falls back to the
    // widget's default name.
    if (kind == QAccessible::Name && Bar()->count() > 0) {
      return QString(Bar()->tabText(Bar()->currentIndex())).remove(QLatin1Char('&'));
    }
    return QAccessibleWidget::text(kind);
  }

 private:
  QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }

  // Mutable because the const child() fills it.
  mutable std::vector<QAccessible::Id> tabs_;  // created when first asked for
};

// Qt asks the factory for each class of the object's hierarchy, most derived first.
QAccessibleInterface* RoleFactory(const QString& className, QObject* object) {
  // Non-widgets get nullptr, leaving them to Qt's own interfaces.
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (className == QLatin1String(MainWindow::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (className == QLatin1String(Announcer::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  if (className == QLatin1String(QTabBar::staticMetaObject.className())) {
    return new AccessibleTabList(static_cast<QTabBar*>(widget));
  }
  // nullptr lets Qt ask again with the next base class, and finally use its own interfaces.
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  // The flag keeps the factory from being installed twice when this is called more than once.
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&RoleFactory); });
  // Before any box is built: with a screen reader listening, Qt asks for a widget's
  // interface while the widget is still being made, and keeps the answer.
  InstallResultsBoxAccessible();
}

}  // namespace tavrilo::ui
