#pragma once
#include <QAbstractItemModelTester>

namespace ruvezuv::test {

// Qt's model checks on a model for as long as this lives. Each complaint fails the running test with
// the complaint's text: QtTest's own reporting needs a QtTest run, which GoogleTest's main is not.
class CheckedModel {
public:
    explicit CheckedModel(QAbstractItemModel* model);
    ~CheckedModel();
    CheckedModel(const CheckedModel&) = delete;
    CheckedModel& operator=(const CheckedModel&) = delete;

private:
    QtMessageHandler previous_;
    QAbstractItemModelTester tester_;
};

}  // namespace ruvezuv::test
