#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace platform {

// The length of the line break that starts at text[i], or 0: CR LF, a lone LF or CR, or U+2029.
// U+2028 is a character of its line (shown as a break within it).
qsizetype lineBreakLength(QStringView text, qsizetype i);

// The text of a text box as stored, with where each of its paragraphs starts. A paragraph ends at
// a line break, whose characters are not part of it; the text has one paragraph more than it has
// line breaks. Keeping the starts costs a look at the edited paragraphs and a shift of the starts
// after them, whatever the length of the text.
class TextBuffer {
public:
    TextBuffer();

    const QString& text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }

    int paragraphCount() const { return int(m_starts.size()); }
    int paragraphStart(int paragraph) const { return m_starts[std::size_t(paragraph)]; }
    // Where the paragraph's text ends: at its line break, or at the end of the text.
    int paragraphEnd(int paragraph) const;
    QStringView paragraphText(int paragraph) const;
    // The paragraph that holds the position; a position at a line break belongs to the paragraph
    // the break ends, one just after it to the next.
    int paragraphAt(qsizetype position) const;

    // Which paragraphs a replacement changed: `removed` paragraphs from `first` on were replaced by
    // `added` ones. Paragraphs before are as they were; those after moved but kept their text.
    struct ParagraphChange {
        int first = 0;
        int removed = 0;
        int added = 0;
        QString removedText; // the characters the replacement took out
    };
    // Replaces `length` characters from `from` (both clamped to the text) with `with`. A whole
    // text replaced shares the new one's characters.
    ParagraphChange replace(qsizetype from, qsizetype length, const QString& with);
    ParagraphChange setText(const QString& text) { return replace(0, size(), text); }

private:
    QString m_text;
    // The position where each paragraph starts, in order; the first is 0.
    std::vector<int> m_starts;
};

} // namespace platform
