#include "ui/form_builder.h"

#include <algorithm>
#include <stdexcept>

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "ui/results_box/results_box.h"

namespace tavrilo::ui {

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor FromColourRef(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

// A font of n pixels (height -n) in the default face, weight 400.
QFont FormFont(int height) {
  QFont font = QApplication::font();
  font.setPixelSize(-height);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

// Records a built control among the typed controls when the handlers use it.
void Keep(FormControls& typed, ControlId control, ResultsBox* box) {
  if (control == ControlId::编辑框3) typed.results = box;
}

void Keep(FormControls& typed, ControlId control, QLineEdit* edit) {
  switch (control) {
    case ControlId::编辑框1: typed.start = edit; break;
    case ControlId::编辑框2: typed.end = edit; break;
    case ControlId::编辑框5: typed.count = edit; break;
    default: break;
  }
}

void Keep(FormControls& typed, ControlId control, QCheckBox* box) {
  if (control == ControlId::选择框1) typed.noRepeat = box;
  if (control == ControlId::选择框2) typed.effect = box;
}

void Keep(FormControls& typed, ControlId control, QPushButton* button) {
  if (control == ControlId::按钮1) typed.draw = button;
  if (control == ControlId::按钮2) typed.restart = button;
}

void Keep(FormControls& typed, ControlId control, QLabel* label) {
  if (control == ControlId::标签1) typed.effectLabel = label;
}

void Keep(FormControls& typed, ControlId control, QGroupBox* group) {
  if (control == ControlId::分组框1) typed.resultsGroup = group;
}

void Keep(FormControls& typed, ControlId control, QTabWidget* tabs) {
  if (control == ControlId::选择夹1) typed.tabs = tabs;
}

bool Complete(const FormControls& typed) {
  return typed.resultsGroup != nullptr && typed.results != nullptr && typed.effectLabel != nullptr &&
         typed.effect != nullptr && typed.count != nullptr && typed.noRepeat != nullptr &&
         typed.restart != nullptr && typed.draw != nullptr && typed.end != nullptr && typed.start != nullptr &&
         typed.tabs != nullptr;
}

QWidget* CreateControl(const ControlDescriptor& form, QWidget* parent, FormControls& typed) {
  const QString text = Utf8(form.text);
  switch (form.type) {
    case ControlType::EditBox: {
      if (form.multiLine) {
        auto* box = new ResultsBox(parent);
        box->setPlainText(text);
        Keep(typed, form.id, box);
        return box;
      }
      auto* edit = new QLineEdit(text, parent);
      edit->setAlignment(form.align == TextAlign::Centre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      Keep(typed, form.id, edit);
      return edit;
    }
    case ControlType::CheckBox: {
      auto* box = new QCheckBox(text, parent);
      box->setChecked(form.checked);
      Keep(typed, form.id, box);
      return box;
    }
    case ControlType::Button: {
      auto* button = new QPushButton(text, parent);
      // Enter must press no button.
      button->setAutoDefault(false);
      button->setDefault(false);
      Keep(typed, form.id, button);
      return button;
    }
    case ControlType::Label:
    case ControlType::TransLabel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(false);
      label->setAlignment(form.align == TextAlign::Centre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      label->setText(text);
      // A transparent label paints nothing but its text; Qt repaints what lies beneath
      // whenever it changes, so no trace of an old caption stays.
      label->setAutoFillBackground(form.opaque);
      Keep(typed, form.id, label);
      return label;
    }
    case ControlType::GroupBox: {
      auto* group = new QGroupBox(text, parent);
      Keep(typed, form.id, group);
      return group;
    }
    case ControlType::Tab: {
      auto* tabs = new QTabWidget(parent);
      tabs->addTab(new QWidget, text);
      tabs->setFocusPolicy(Qt::NoFocus);
      tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
      // One tab never scrolls; the buttons would only be found by screen readers.
      tabs->tabBar()->setUsesScrollButtons(false);
      Keep(typed, form.id, tabs);
      return tabs;
    }
  }
  throw std::logic_error("unknown control type");
}

void ApplyFont(const ControlDescriptor& form, QWidget& widget) {
  if (form.fontHeight >= 0) return;  // inherits the default GUI font
  // The tab control's font is its captions'; the controls that sit on it keep their own.
  if (form.type == ControlType::Tab) {
    static_cast<QTabWidget&>(widget).tabBar()->setFont(FormFont(form.fontHeight));
  } else {
    widget.setFont(FormFont(form.fontHeight));
  }
}

void ApplyColours(const ControlDescriptor& form, QWidget& widget) {
  if (!form.textColour && !form.background) return;
  QPalette palette = widget.palette();
  const bool edit = form.type == ControlType::EditBox;
  if (form.textColour) palette.setColor(edit ? QPalette::Text : QPalette::WindowText, TextColour(*form.textColour));
  if (form.background) palette.setColor(edit ? QPalette::Base : QPalette::Window, BackgroundColour(*form.background));
  if (edit) {
    // Qt draws the selection of an edit without the focus in the inactive colours; making
    // them the plain text colours shows a selection only while the box has the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
  }
  widget.setPalette(palette);
}

}  // namespace

QColor TextColour(std::uint32_t colour) {
  return colour == kDefaultColour ? QColor(Qt::black) : FromColourRef(colour);
}

QColor BackgroundColour(std::uint32_t colour) {
  return colour == kDefaultColour ? QApplication::palette().color(QPalette::Window) : FromColourRef(colour);
}

FormControls BuildForm(QWidget& window) {
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  window.setWindowTitle(Utf8(kWindowForm.caption));
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, BackgroundColour(kWindowForm.background));
  window.setPalette(palette);

  FormControls built;
  auto& widgets = built.inOrder;
  // Containers come later in the form than what they hold, so a control is created once
  // its parent exists.
  auto create = [&](auto& self, std::size_t index) -> QWidget* {
    if (widgets[index] != nullptr) return widgets[index];
    const ControlDescriptor& form = kControlForms[index];
    QWidget* parent = &window;
    if (form.parent != ControlId::MainWindow) {
      const std::size_t parentIndex = ControlFormIndex(form.parent);
      if (parentIndex >= kControlForms.size() || parentIndex == index) throw std::runtime_error("bad parent in form");
      parent = self(self, parentIndex);
    }
    QWidget* widget = CreateControl(form, parent, built);
    widget->setObjectName(Utf8(form.name));
    widget->setGeometry(form.left, form.top, form.width, form.height);
    ApplyFont(form, *widget);
    ApplyColours(form, *widget);
    if (!form.accessibleName.empty()) widget->setAccessibleName(Utf8(form.accessibleName));
    if (!form.tabStop) widget->setFocusPolicy(Qt::NoFocus);
    widget->setVisible(form.visible);
    widgets[index] = widget;
    return widget;
  };
  for (std::size_t i = 0; i < kControlForms.size(); ++i) create(create, i);
  if (!Complete(built)) throw std::runtime_error("the form lacks a control the handlers need");

  // Raising from the last to the first leaves the first descriptor on top; the tab
  // control's children also rise above its own tab bar and page.
  for (std::size_t i = kControlForms.size(); i-- > 0;) widgets[i]->raise();

  // Tab order: equal tab orders, so reverse descriptor order.
  QWidget* first = nullptr;
  QWidget* previous = nullptr;
  for (std::size_t i = kControlForms.size(); i-- > 0;) {
    if (!kControlForms[i].tabStop) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, widgets[i]);
    if (first == nullptr) first = widgets[i];
    previous = widgets[i];
  }
  // A window that gets the focus with no control remembered hands it to the first of the
  // Tab order.
  if (first != nullptr) first->setFocus(Qt::OtherFocusReason);
  return built;
}

}  // namespace tavrilo::ui
