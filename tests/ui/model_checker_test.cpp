#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <string>

#include "model_checker.h"

namespace ruvezuv::test {
namespace {

// A table that claims children under its cells: a fault the model checks report.
class LyingTable : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 5 : 3; }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
};

class HonestTable : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
};

TEST(CheckedModel, AComplaintFailsTheTestItIsRaisedIn) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        LyingTable model;
        CheckedModel checked(&model);
    }
    ASSERT_GT(failures.size(), 0);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("model check: FAIL!"),
              std::string::npos);

    HonestTable honest;
    CheckedModel checked(&honest);  // no complaint: this test passes
}

}  // namespace
}  // namespace ruvezuv::test
