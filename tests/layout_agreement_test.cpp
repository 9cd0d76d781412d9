// The two windows are laid out in two files, Designer's form for Qt and the
// resource script for Win32; both must name the same controls with the same
// captions in the same places, and give screen readers the same names. Dialog units of the 9-point "宋体" window font
// are 1.5 pixels each way at 96 DPI.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <map>

namespace {

struct Control {
  QString caption;
  int x = 0, y = 0, width = 0, height = 0;
  // Set where a geometry was read. The comparison skips form entries without one, though their
  // names still count as present in the form.
  bool placed = false;
  QString accessibleName;
  QString namedBy;  // the label that names it
};
using Layout = std::map<QString, Control>;

// Marks the control as placed even when the caption is empty, as it is for edit boxes and the main
// dialog.
Control placedAt(const QString& caption, int x, int y, int width, int height) {
  Control c;
  c.caption = caption, c.x = x, c.y = y, c.width = width, c.height = height, c.placed = true;
  return c;
}  // by resource name, e.g. IDC_EDIT1

// Resource names are the widget names in capitals behind a prefix: Edit1 gives IDC_EDIT1.
QString resourceName(const QString& widget) { return "IDC_" + widget.toUpper(); }

// A file that cannot be opened is recorded as a failure and read as empty text, because a fatal
// assertion cannot be used in a function that returns a value.
QString readAll(const char* path) {
  QFile file(QString::fromUtf8(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return QString::fromUtf8(file.readAll());
}

using Captions = std::map<std::string, std::string>;  // tab titles by page

// Widgets with their geometry and text; the pages' tab titles apart.
Layout formLayout(Captions& tabCaptions) {
  Layout layout;
  QXmlStreamReader xml(readAll(QUILLMAR_FORM_UI));
  // Works as a stack, so a property that comes after a nested child has closed still goes to the
  // widget around it.
  QStringList names;  // enclosing widgets
  QString property;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto tag = xml.name();
      if (tag == u"widget") names << xml.attributes().value("name").toString();
      // Designer keeps a tab page's title in an attribute, not a property, so both set the name
      // that the value elements below are judged by.
      if (tag == u"property" || tag == u"attribute") property = xml.attributes().value("name").toString();
      if (names.isEmpty()) continue;
      // Top-level form and tab pages are dialogs in the script: TabSheet1 becomes IDC_TABSHEET1
      // and then IDD_TABSHEET1. The status panel shares the status bar's entry, so its text
      // becomes the bar's caption.
      QString name = names.last() == "Form1" ? "IDD_FORM1" : resourceName(names.last());
      if (name.startsWith("IDC_TABSHEET")) name.replace("IDC_", "IDD_");
      if (name == "IDC_STATUSPANEL1") name = "IDC_STATUSBAR1";
      Control& c = layout[name];
      if (tag == u"x" && property == "geometry") c.x = xml.readElementText().toInt();
      if (tag == u"y" && property == "geometry") c.y = xml.readElementText().toInt();
      if (tag == u"width" && property == "geometry") c.width = xml.readElementText().toInt();
      if (tag == u"height" && property == "geometry") c.placed = true, c.height = xml.readElementText().toInt();
      if (tag == u"string" && (property == "text" || property == "title" || property == "windowTitle")) {
        c.caption = xml.readElementText();
      }
      if (tag == u"string" && property == "accessibleName") c.accessibleName = xml.readElementText();
      // The form stores this link on the label, pointing at the box; it is turned round here.
      // Label1 with buddy Edit1 sets namedBy of IDC_EDIT1 to IDC_LABEL1, creating that entry if
      // the box has not been read yet.
      if (tag == u"cstring" && property == "buddy") layout[resourceName(xml.readElementText())].namedBy = name;
    } else if (xml.isEndElement() && xml.name() == u"widget") {
      names.removeLast();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  for (const QString page : {"IDD_TABSHEET1", "IDD_TABSHEET2"}) {
    tabCaptions[page.toStdString()] = layout[page].caption.toStdString();
    layout.erase(page);  // a page fills the tab control
  }
  return layout;
}

// Dialogs, their controls and the string table, converted to pixels.
Layout scriptLayout(Captions& tabCaptions) {
  Layout layout;
  // Joins statements continued after a comma, since the patterns below see one line at a time.
  const QString script = readAll(QUILLMAR_FORM_RC).replace(QRegularExpression(",\\s*\\n\\s*"), ", ");
  const QRegularExpression dialog(R"rx(^(IDD_\w+) DIALOGEX 0, 0, (\d+), (\d+))rx");
  const QRegularExpression caption(R"rx(^CAPTION "([^"]*)")rx");
  // The optional fields after the identifier are the class and style that a CONTROL statement has
  // before its four numbers. EDITTEXT has no caption and needs the pattern after this one.
  const QRegularExpression control(R"rx(^\s+(?:\w+ )?"([^"]*)", (IDC_\w+), (?:[^,]+, (?:[^,]+, )?)?(\d+), (\d+), (\d+), (\d+))rx");
  const QRegularExpression plain(R"rx(^\s+EDITTEXT (IDC_\w+), (\d+), (\d+), (\d+), (\d+))rx");
  const QRegularExpression string(R"rx(^\s+(ID[CD]_\w+) "([^"]*)")rx");
  // Halves round away from zero: 7 units are 10.5 and become 11 pixels.
  const auto pixels = [](const QString& units) { return static_cast<int>(std::lround(units.toInt() * 1.5)); };
  QString current;
  QString previous;  // the control before, in its dialog's order
  const auto add = [&](const QString& id, Control control, bool isEdit) {
    // In a dialog a label names the edit box that follows it.
    if (isEdit && previous.startsWith("IDC_LABEL")) control.namedBy = previous;
    // Replaces the whole entry, so the string table must come after the dialogs in the script, or
    // the accessible names taken from it would be lost.
    layout[id] = control;
    previous = id;
  };
  for (const QString& line : script.split('\n')) {
    if (auto m = dialog.match(line); m.hasMatch()) {
      current = m.captured(1);
      // A label that ends one dialog must not name the first edit box of the next.
      previous.clear();
      if (current == "IDD_FORM1") layout[current] = placedAt({}, 0, 0, pixels(m.captured(2)), pixels(m.captured(3)));
    } else if (auto m = caption.match(line); m.hasMatch()) {
      // A CAPTION on a tab page's dialog would add an entry that the form's side has erased, and
      // the last check of the test would fail.
      layout[current].caption = m.captured(1);
    } else if (auto m = plain.match(line); m.hasMatch()) {
      add(m.captured(1), placedAt({}, pixels(m.captured(2)), pixels(m.captured(3)), pixels(m.captured(4)), pixels(m.captured(5))), true);
    } else if (auto m = control.match(line); m.hasMatch()) {
      add(m.captured(2), placedAt(m.captured(1), pixels(m.captured(3)), pixels(m.captured(4)), pixels(m.captured(5)), pixels(m.captured(6))), line.contains("\"Edit\""));
    } else if (auto m = string.match(line); m.hasMatch()) {
      // Strings under a dialog's identifier are tab titles; those under a control's are its
      // accessible name.
      if (m.captured(1).startsWith("IDD_")) tabCaptions[m.captured(1).toStdString()] = m.captured(2).toStdString();
      else layout[m.captured(1)].accessibleName = m.captured(2);
    }
  }
  return layout;
}

TEST(LayoutAgreement, FormAndResourceScriptNameTheSameControlsCaptionsAndPlaces) {
  Captions formTabs;
  Captions scriptTabs;
  const Layout form = formLayout(formTabs);
  const Layout script = scriptLayout(scriptTabs);
  EXPECT_EQ(scriptTabs, formTabs);
  // Fixed values, so that two readers that both found nothing cannot pass by agreeing with each
  // other.
  EXPECT_EQ(formTabs.at("IDD_TABSHEET1"), "查询");
  EXPECT_EQ(form.at("IDC_EDIT1").namedBy, "IDC_LABEL1");
  EXPECT_EQ(form.at("IDC_MEMO_SHOW").accessibleName, "查询结果");
  for (const auto& [name, qt] : form) {
    if (!qt.placed) continue;
    const auto found = script.find(name);
    ASSERT_NE(found, script.end()) << name.toStdString() << " is missing from the resource script";
    const Control& win = found->second;
    EXPECT_EQ(win.caption.toStdString(), qt.caption.toStdString()) << name.toStdString();
    // One pixel of slack is needed because whole dialog units cannot hit each pixel: a left edge
    // of 10 can be written as 6 units, 9 pixels, or 7 units, 11 pixels.
    EXPECT_LE(std::abs(win.x - qt.x), 1) << name.toStdString() << " left";
    EXPECT_LE(std::abs(win.y - qt.y), 1) << name.toStdString() << " top";
    EXPECT_LE(std::abs(win.width - qt.width), 1) << name.toStdString() << " width";
    EXPECT_LE(std::abs(win.height - qt.height), 1) << name.toStdString() << " height";
    EXPECT_EQ(win.accessibleName.toStdString(), qt.accessibleName.toStdString()) << name.toStdString();
    EXPECT_EQ(win.namedBy.toStdString(), qt.namedBy.toStdString()) << name.toStdString() << " is named by";
  }
  // The other direction: the loop above cannot notice a control that the script alone has.
  for (const auto& [name, win] : script) EXPECT_TRUE(form.count(name)) << name.toStdString() << " is missing from the form";
}

}  // namespace
