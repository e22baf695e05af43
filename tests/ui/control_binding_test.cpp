#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "qt_app.h"
#include "ui/control_binding.h"

namespace ruvezuv::ui {
namespace {

class ControlBinding : public ::testing::Test, protected test::WithQtApp {};

TEST_F(ControlBinding, AChoiceBoxShowsItsCaptionUntilAnEntryIsChosenAndPullingFiresNoSignal) {
    QComboBox combo;
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    ComboBox box;
    for (const char* unit : {"Kilograms", "Pounds", "Grams"})
        box.addItem(unit);
    box.text = "Weight";
    pull(&combo, box);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.placeholderText(), "Weight");
    box.select(2);
    pull(&combo, box);
    EXPECT_EQ(combo.currentText(), "Grams");
    box.items = {"Total", "Avail"};
    box.select(1);
    pull(&combo, box);
    EXPECT_EQ(combo.itemText(0), "Total");
    EXPECT_EQ(combo.currentText(), "Avail");
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ControlBinding, AnEditableBoxShowsTheTypedTextAndTypingFindsTheEntry) {
    QComboBox combo;
    combo.setEditable(true);
    ComboBox box;
    box.items = {"General", "Ross 308"};
    box.text = "NewFarm";
    pull(&combo, box);
    EXPECT_EQ(combo.currentText(), "NewFarm");
    pushText(box, "Ross 308");
    EXPECT_EQ(box.listIndex, 1);
    pushText(box, "Ross");
    EXPECT_EQ(box.listIndex, -1);
    EXPECT_EQ(box.text, "Ross");
}

TEST_F(ControlBinding, TextBoxesTakeTextToolTipAndVisibilityWithoutReportingAnEdit) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QSignalSpy edited(edit, &QLineEdit::textEdited);
    TextBox box{"1.714", "1.745", true, true};
    pull(edit, box);
    EXPECT_EQ(edit->text(), "1.714");
    EXPECT_EQ(edit->toolTip(), "1.745");
    box.visible = false;
    box.enabled = false;
    pull(edit, box);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edited.count(), 0);
}

TEST_F(ControlBinding, ButtonColoursComeFromTheFormAndOptionButtonsCanAllBeOff) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(&window);
    Button model{"Calculate with Diets in Grid", "", kPressNext};
    pull(button, model);
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(128, 255, 128));
    model.backColour = rgb(0, 128, 0);
    pull(button, model);
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(0, 128, 0));
    model.backColour = kButtonFace;
    pull(button, model);
    EXPECT_EQ(button->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));

    auto* one = new QRadioButton(&window);
    auto* two = new QRadioButton(&window);
    layout->addWidget(one);
    layout->addWidget(two);
    OptionButton on{"More Information", true};
    OptionButton off{"Keep Track", false};
    pull(one, on);
    pull(two, off);
    EXPECT_TRUE(one->isChecked());
    on.value = false;
    pull(one, on);
    EXPECT_FALSE(one->isChecked());
    EXPECT_FALSE(two->isChecked());
    EXPECT_EQ(one->text(), "More Information");
}

}  // namespace
}  // namespace ruvezuv::ui
