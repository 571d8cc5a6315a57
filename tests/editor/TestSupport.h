#pragma once

// Helpers for the editor's widget tests: a message-box recorder that answers from a script,
// a poller that answers the next modal dialog without blocking, and file helpers.

#include "Dialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Records every message box and answers with the scripted buttons (OK once they run out).
class TMessageRecorder {
public:
    explicit TMessageRecorder(std::deque<TModalResult> Answers = {}) : FAnswers(std::move(Answers))
    {
        FOld = SetMessageHook([this](const TMessageRequest& R) {
            Shown.push_back(R);
            if (FAnswers.empty()) return mrOk;
            const TModalResult answer = FAnswers.front();
            FAnswers.pop_front();
            return answer;
        });
    }
    ~TMessageRecorder() { SetMessageHook(FOld); }
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    void Answer(TModalResult R) { FAnswers.push_back(R); }
    QStringList Texts() const
    {
        QStringList texts;
        for (const TMessageRequest& r : Shown) texts << r.Text;
        return texts;
    }

    std::vector<TMessageRequest> Shown;

private:
    std::deque<TModalResult> FAnswers;
    TMessageHook FOld;
};

// Answers the next modal window of type T: polls every 10 ms from the event loop of whatever
// runs modally and calls Act on it, again on every poll until the window has closed (a file
// dialog may refuse an answer while it still loads its folder), so Act must be repeatable.
// After TimeoutMs it closes any modal window, so that a test can fail but never hang.
template <class T>
class TModalAnswer {
public:
    explicit TModalAnswer(std::function<void(T*)> Act, int TimeoutMs = 5000)
        : FAct(std::move(Act)), FDeadline(TimeoutMs)
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(10);
    }
    bool Answered() const { return FCalls > 0; }

private:
    void Poll()
    {
        // Only the first such window is this answer's: a later one belongs to a later answer.
        if (!FTarget && FCalls == 0) FTarget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (FTarget && FTarget->isVisible()) {
            ++FCalls;
            FAct(FTarget);
        } else if (FCalls > 0) {
            FTimer.stop();
            return;
        }
        if (FDeadline.hasExpired()) {
            FTimer.stop();
            if (QWidget* left = QApplication::activeModalWidget()) left->close();
        }
    }

    std::function<void(T*)> FAct;
    QDeadlineTimer FDeadline;
    QTimer FTimer;
    QPointer<T> FTarget;
    int FCalls = 0;
};

inline std::string ReadBytes(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) return "<cannot read " + Path.toStdString() + ">";
    return f.readAll().toStdString();
}

inline bool WriteBytes(const QString& Path, const std::string& Bytes)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(Bytes.data(), static_cast<qint64>(Bytes.size())) ==
               static_cast<qint64>(Bytes.size());
}

// A results file of the sweep: a header and Lines lines of twelve numbers, CRLF breaks.
inline std::string ResultsFileText(int Lines)
{
    std::string text = "ma, Qai, Vfi, DBi, WBi, mw, twi, two, Qt, Qs, DBo, WBo\r\n";
    text.reserve(static_cast<size_t>(Lines) * 84 + 64);
    for (int i = 0; i < Lines; ++i)
        text +=
            "5.000, 4.123, 2.00, 27.00, 19.00, 7.000, 7.00, 12.34, 45.678, 30.123, 15.00, "
            "14.00\r\n";
    return text;
}
