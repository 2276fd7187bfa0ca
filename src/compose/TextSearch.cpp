#include "TextSearch.h"

namespace rilo::compose {
namespace {

// One command's replacements, bracketed for the host.
class EditScope {
public:
    explicit EditScope(SearchableText& body)
        : body_(body) {
        body_.beginEdit();
    }
    ~EditScope() { body_.endEdit(); }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    SearchableText& body_;
};

} // namespace

bool TextSearch::FindNext(SearchableText& body, const QString& find, Qt::CaseSensitivity cs) {
    if (find.isEmpty())
        return false;
    const qsizetype from = body.selectionStart() + body.selectionLength();
    const qsizetype at = body.text().indexOf(find, from, cs);
    if (at < 0)
        return false;
    body.select(at, find.size());
    return true;
}

bool TextSearch::Replace(SearchableText& body, const QString& replacement) {
    if (body.selectionLength() <= 0)
        return false;
    const EditScope edit(body);
    body.replaceSelection(replacement);
    return true;
}

int TextSearch::ReplaceAll(SearchableText& body, const QString& find, const QString& replacement,
                           Qt::CaseSensitivity cs) {
    body.select(0, 0);
    const EditScope edit(body);
    int count = 0;
    while (FindNext(body, find, cs)) {
        body.replaceSelection(replacement);
        ++count;
    }
    return count;
}

} // namespace rilo::compose
