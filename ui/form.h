#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrilo::ui {

// The main window and its fifteen controls. The enumerators carry the controls' form names,
// which are also their Qt object names; the values are the form's identifiers.
enum class ControlId : std::uint32_t {
  MainWindow = 0x52010001,
  分组框1 = 0x160100D2,    // results group box
  编辑框3 = 0x160100D3,    // results box: the record of drawn numbers
  标签1 = 0x16010044,      // effect label
  选择框2 = 0x1601003F,    // effect check box
  编辑框5 = 0x16010035,    // per-click count field
  透明标签4 = 0x16010034,  // "个" behind the count field
  透明标签3 = 0x16010033,  // "每次抽取:" before the count field
  选择框1 = 0x16010032,    // no-repeat check box
  按钮2 = 0x1601001E,      // restart button
  按钮1 = 0x1601001B,      // draw button
  编辑框2 = 0x16010019,    // end field
  透明标签2 = 0x1601001A,  // "结束:"
  编辑框1 = 0x16010018,    // start field
  透明标签1 = 0x16010017,  // "开始:"
  选择夹1 = 0x16010002,    // tab control
};

// Colours are 0x00BBGGRR; kDefaultColour asks for the toolkit's own colour (button face as
// a background, black as a text colour).
inline constexpr std::uint32_t kDefaultColour = 0xFF000000;

enum class ControlType { EditBox, CheckBox, Button, Label, TransLabel, GroupBox, Tab };
enum class TextAlign { Left, Centre };

// One control of the main window as it stands at start-up. Texts are UTF-8; geometry is in
// pixels relative to the parent (for children of 选择夹1 from the tab control's own top-left,
// tab strip included). Colours are 0x00BBGGRR or kDefaultColour; nullopt leaves the
// platform's colour (or, for a background, paints none).
struct ControlDescriptor {
  std::string_view name;  // the form name, also the widget's objectName
  ControlType type;
  ControlId id;
  ControlId parent;  // ControlId::MainWindow for the window's own children
  int left;
  int top;
  int width;
  int height;
  bool visible;
  bool tabStop;
  std::string_view text;  // content of an edit box, caption of everything else
  int fontHeight;         // -n asks for n pixels; 0 keeps the default GUI font
  std::optional<std::uint32_t> textColour;
  std::optional<std::uint32_t> background;
  // Per-type settings.
  bool multiLine;  // EditBox: several lines, wrapping
  bool checked;    // CheckBox: state at start
  bool opaque;     // Label: fills its rectangle with its background
  TextAlign align;
  std::string_view accessibleName;  // what a screen reader calls an edit box
};

struct WindowDescriptor {
  ControlId id;
  std::string_view caption;
  int outerWidth;  // frame and title bar included
  int outerHeight;
  std::uint32_t background;
  // Raw premultiplied ARGB32 pixels of a square icon; used when the resource is linked in.
  std::string_view iconResource;
};

extern const WindowDescriptor kWindowForm;
// The fifteen controls in descriptor order, which is also the stacking order among
// siblings: the first lies on top.
extern const std::array<ControlDescriptor, 15> kControlForms;

// The descriptor of control, or nullptr for an identifier outside the form.
const ControlDescriptor* FindControlForm(ControlId control);
// Position of control in kControlForms, or kControlForms.size() when unknown.
std::size_t ControlFormIndex(ControlId control);

}  // namespace tavrilo::ui
