#include "model_checker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ruvezuv::test {
namespace {

QtMessageHandler forwardTo = nullptr;

void failOnModelComplaint(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && std::strcmp(context.category, "qt.modeltest") == 0) {
        ADD_FAILURE() << "model check: " << message.toStdString();
        return;
    }
    if (forwardTo != nullptr)
        forwardTo(type, context, message);
}

QtMessageHandler installFailingHandler() {
    forwardTo = qInstallMessageHandler(failOnModelComplaint);
    return forwardTo;
}

}  // namespace

// The handler goes in before the tester is built: the tester checks the whole model in its constructor.
CheckedModel::CheckedModel(QAbstractItemModel* model)
    : previous_(installFailingHandler()),
      tester_(model, QAbstractItemModelTester::FailureReportingMode::Warning) {}

CheckedModel::~CheckedModel() {
    qInstallMessageHandler(previous_);
}

}  // namespace ruvezuv::test
