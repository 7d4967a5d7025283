// What a window's plain logic asks or tells the estimator. The windows implement this through
// the user-interface service (message boxes with the program's icons and buttons); tests
// script the answers with ScriptedWindowQuestions, so no test can hang on a question.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class WindowQuestions {
public:
    virtual ~WindowQuestions() = default;
    // A question with the question icon and the buttons OK and Cancel; true for OK.
    virtual bool askOkCancel(std::string_view text, std::string_view title) = 0;
    // A message with an OK button. An empty title means the program's name.
    virtual void showMessage(std::string_view text, std::string_view title) = 0;
};

// Scripted answers for tests: each question takes the next answer (a question with no
// answer left fails the test by throwing); every question and message is recorded.
class ScriptedWindowQuestions : public WindowQuestions {
public:
    struct Shown {
        std::string text;
        std::string title;
        bool question = false;
    };

    void answer(bool ok) { answers_.push_back(ok); }
    void answers(std::initializer_list<bool> oks) { answers_.insert(answers_.end(), oks); }

    bool askOkCancel(std::string_view text, std::string_view title) override {
        shown.push_back({std::string(text), std::string(title), true});
        if (answers_.empty()) throw std::logic_error("unexpected question: " + std::string(text));
        bool ok = answers_.front();
        answers_.pop_front();
        return ok;
    }
    void showMessage(std::string_view text, std::string_view title) override {
        shown.push_back({std::string(text), std::string(title), false});
    }

    int questionCount() const {
        int n = 0;
        for (const Shown& s : shown) n += s.question ? 1 : 0;
        return n;
    }
    std::size_t answersLeft() const { return answers_.size(); }

    std::vector<Shown> shown;

private:
    std::deque<bool> answers_;
};

}  // namespace lumo
