/*
 * Implements scripted message boxes. expect queues a title, text and answer. present records every
 * box, then answers OK while takeEveryBox is set, or else checks the box against the front of the
 * queue and returns the queued answer. The destructor fails the test for any queued box that was
 * never shown.
 */
#include "fakes/fakeplatform.h"

#include <gtest/gtest.h>

namespace dw::test {

FakeMessageBoxes::~FakeMessageBoxes() {
    verifyAllShown();
}

void FakeMessageBoxes::expect(const QString& title, const QString& text, MessageAnswer answer) {
    expected_.push_back({title, text, answer});
}

void FakeMessageBoxes::verifyAllShown() {
    for (const Expected& box : expected_) {
        ADD_FAILURE() << "expected message box never shown: [" << box.title.toStdString() << "] "
                      << box.text.toStdString();
    }
    expected_.clear();
}

MessageAnswer FakeMessageBoxes::present(const Message& message) {
    shown_.push_back(message);
    if (takeEveryBox) return MessageAnswer::Ok;
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected message box: [" << message.title.toStdString() << "] "
                      << message.text.toStdString();
        // A box that nobody expected fails the test and is answered with Cancel.
        return MessageAnswer::Cancel;
    }
    const Expected next = expected_.front();
    expected_.pop_front();
    EXPECT_EQ(next.title.toStdString(), message.title.toStdString());
    EXPECT_EQ(next.text.toStdString(), message.text.toStdString());
    return next.answer;
}

}  // namespace dw::test
