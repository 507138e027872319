// A scripted stand-in for the dialogs: answers are queued by the test, every
// question and message is recorded with its exact text.
#pragma once
#include <QPrinter>
#include <QStringList>
#include <deque>
#include <functional>

#include "Dialogs.h"

class FakeDialogs : public Dialogs {
public:
    struct Asked {
        Kind kind;
        QString text;
        bool yesNo;  // true for a Yes/No question, false for an OK message
    };

    // Answers for the next questions, files and fonts, in order. A question
    // without a scripted answer fails the test (QFAIL-like: recorded in `unexpected`).
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<QString>> fileAnswers;  // for OpenFile, SaveFile and ChooseFolder alike
    std::deque<std::optional<FontChoice>> fontAnswers;
    std::deque<std::optional<int>> numberAnswers;  // for AskNumber
    QStringList numberRequests;                    // "<title>|<text>|<value>|<min>|<max>"
    // The filter entry chosen in SaveFileTyped (the first entry when none is queued).
    std::deque<QString> filterAnswers;
    // PrintPreview paints the pages into this PDF file instead of showing them.
    QString previewPdf;

    std::vector<Asked> asked;         // every box shown, in order
    QStringList fileRequests;         // "open:<folder>|<filter>", "save:<folder>|<filter>", "folder:<folder>|<title>"
    QStringList unexpected;           // what was asked without a scripted answer
    // Called as each box is shown, so a test can look at the window at that moment.
    std::function<void(const Asked&)> onShow;

    bool AskYesNo(QWidget*, Kind kind, const QString& text) override {
        asked.push_back({kind, text, true});
        if (onShow) onShow(asked.back());
        if (yesNoAnswers.empty()) {
            unexpected << "question: " + text;
            return false;
        }
        bool a = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return a;
    }
    void ShowMessage(QWidget*, Kind kind, const QString& text) override {
        asked.push_back({kind, text, false});
        if (onShow) onShow(asked.back());
    }
    std::optional<QString> OpenFile(QWidget*, const QString& folder, const QString& filter) override {
        fileRequests << "open:" + folder + "|" + filter;
        return nextFile();
    }
    std::optional<QString> SaveFile(QWidget*, const QString& folder, const QString& filter) override {
        fileRequests << "save:" + folder + "|" + filter;
        return nextFile();
    }
    std::optional<QString> ChooseFolder(QWidget*, const QString& folder, const QString& title) override {
        fileRequests << "folder:" + folder + "|" + title;
        return nextFile();
    }
    std::optional<SaveChoice> SaveFileTyped(QWidget*, const QString& folder, const QString& filters) override {
        fileRequests << "save:" + folder + "|" + filters;
        std::optional<QString> path = nextFile();
        if (!path) return std::nullopt;
        QString filter = filters.section(";;", 0, 0);
        if (!filterAnswers.empty()) {
            filter = filterAnswers.front();
            filterAnswers.pop_front();
        }
        return SaveChoice{*path, filter};
    }
    void PrintPreview(QWidget*, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        fileRequests << "preview:" + printer.docName();
        if (previewPdf.isEmpty()) {
            unexpected << "preview";
            return;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(previewPdf);
        paint(printer);
    }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice&) override {
        if (fontAnswers.empty()) {
            unexpected << "font";
            return std::nullopt;
        }
        auto a = fontAnswers.front();
        fontAnswers.pop_front();
        return a;
    }

    std::optional<int> AskNumber(QWidget*, const QString& title, const QString& text, int value, int min, int max) override {
        numberRequests << QString("%1|%2|%3|%4|%5").arg(title, text).arg(value).arg(min).arg(max);
        if (numberAnswers.empty()) {
            unexpected << "number: " + text;
            return std::nullopt;
        }
        auto a = numberAnswers.front();
        numberAnswers.pop_front();
        return a;
    }

    // Texts of all boxes shown so far, and forget them.
    QStringList TakeTexts() {
        QStringList t;
        for (const auto& a : asked) t << a.text;
        asked.clear();
        return t;
    }

private:
    std::optional<QString> nextFile() {
        if (fileAnswers.empty()) {
            unexpected << "file";
            return std::nullopt;
        }
        // The answer is taken apart: copying the optional whole makes g++ 12
        // warn about a member it cannot see initialised.
        const bool given = fileAnswers.front().has_value();
        QString a = given ? *fileAnswers.front() : QString();
        fileAnswers.pop_front();
        if (!given) return std::nullopt;
        return a;
    }
};
