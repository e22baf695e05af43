// The About box opened from the main window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include "ruvezuv_version.h"
#include "session_fixture.h"
#include "ui/about_dialog.h"
#include "window_helpers.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, TheAboutBoxDescribesTheProgramAndSwitchesItsOptionOffWhenClosed) {
    w->moreInformationOption->click();
    AboutDialog* about = session->aboutDialog();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(w->moreInformationOption->isChecked());
    EXPECT_EQ(about->windowTitle(), " Quorvella Systems");
    const QString text = about->descriptionLabel->text();
    EXPECT_TRUE(text.startsWith("Altamix(TM).exe:  This Program computes growth"));
    EXPECT_TRUE(text.contains("your input.\n     Plumeta(TM).exe:  This Program is a multi-faceted tool"));
    EXPECT_TRUE(text.contains("new ingredients and enzymes.\n\n"));
    EXPECT_TRUE(about->okButton->isDefault());
    const auto* version = about->findChild<QLabel*>("versionLabel");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text().toStdString(), std::string("Version ") + kVersion);
    if (about->screen()->logicalDotsPerInchX() == 96) {
        EXPECT_EQ(about->size(), QSize(382, 315));  // 5730 × 4725 twips
    }
    about->okButton->click();
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(w->moreInformationOption->isChecked());
    EXPECT_FALSE(form().moreInformationOption.value);

    w->moreInformationOption->click();
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(w->moreInformationOption->isChecked());
}

}  // namespace
}  // namespace ruvezuv::ui
