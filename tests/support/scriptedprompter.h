// A Prompter that answers from a script and records what was asked.
#pragma once

#include "session/prompter.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <deque>

namespace tallimo::test {

// Each answer comes from the front of its queue in call order, so a test lists answers in the
// order the code under test asks.
class ScriptedPrompter : public Prompter {
public:
    std::deque<MessageAnswer> answers;
    std::deque<QString> inputs;
    QList<Message> asked;
    QStringList prompts;

    MessageAnswer ask(const Message& message) override {
        asked.append(message);
        // Every message is recorded first, but only one with buttons other than a lone OK uses up
        // a scripted answer.
        if (message.buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;  // a plain message needs no script
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << message.text.toStdString();
            // When the script runs out, the test fails but the call still returns Cancel, so the
            // code under test goes on along its cancel path.
            return MessageAnswer::Cancel;
        }
        const MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    QString input(const QString& prompt, const QString&, const QString&) override {
        prompts.append(prompt);
        if (inputs.empty()) {
            ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
            // Likewise, an unscripted input box fails the test and gives an empty string.
            return {};
        }
        const QString text = inputs.front();
        inputs.pop_front();
        return text;
    }

    QStringList texts() const {
        QStringList t;
        for (const Message& m : asked) t.append(m.text);
        return t;
    }
    // At least one message must have been asked before this is called.
    const Message& last() const { return asked.last(); }
};

}  // namespace tallimo::test
