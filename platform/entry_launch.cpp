#include "platform/entry_launch.h"

#include "platform/command_wrappers.h"
#include "platform/desktop_entry.h"
#include "platform/path_text.h"
#include "platform/program_kinds.h"
#include "platform/resolved_path.h"
#include "platform/whole_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

namespace corvalinth::platform {

namespace {

// Wrappers passed before the program is reached: env inside a shell command
// inside env is as far as real entries go.
constexpr int kMaxSteps = 8;
// How many of a wrapper's first arguments that are no options are looked at
// for the program it runs.
constexpr int kMaxArgumentPrograms = 4;
// env -S may itself hold -S; splicing stops after a few.
constexpr int kMaxSplits = 4;
// A shell script that starts an app is a few lines; one longer than this is
// left as the program.
constexpr std::uint64_t kMaxScriptBytes = 64 * 1024;

bool isFieldCode(const std::string& word)
{
    return word.size() == 2 && word[0] == '%' && std::strchr("fFuUdDnNickvm", word[1]) != nullptr;
}

// The entry's field codes name what the desktop hands over when it starts
// the program; they are not arguments of its own. "%%" is a literal "%".
std::vector<std::string> withoutFieldCodes(std::vector<std::string> words)
{
    std::vector<std::string> out;
    out.reserve(words.size());
    for (auto& w : words) {
        if (isFieldCode(w))
            continue;
        std::string plain;
        for (std::size_t i = 0; i < w.size(); ++i) {
            plain += w[i];
            if (w[i] == '%' && i + 1 < w.size() && w[i + 1] == '%')
                ++i;
        }
        out.push_back(std::move(plain));
    }
    return out;
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// `path` read from `folder`, lexically: "." and ".." pieces are folded, so
// "cd ../app" and "./prog" give plain paths. Empty when `path` is relative
// and the folder is unknown.
std::string fromFolder(const std::string& path, const std::string& folder)
{
    std::string joined;
    if (!path.empty() && path.front() == '/')
        joined = path;
    else if (!folder.empty() && folder.front() == '/')
        joined = folder + "/" + path;
    else
        return {};
    return lexicallyNormal(joined);
}

bool isShellName(const std::string& name)
{
    static const std::set<std::string> shells = {"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash", "fish"};
    return shells.count(name) > 0;
}

bool isAssignment(const std::string& word)
{
    const auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    if (!(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_'))
        return false;
    for (std::size_t i = 1; i < eq; ++i)
        if (!(std::isalnum(static_cast<unsigned char>(word[i])) || word[i] == '_'))
            return false;
    return true;
}

// ---- Splitting a shell command (and env -S's string) into words ----------

struct Word {
    std::string text;
    bool isOperator = false; // && || ; | & ( ) and newlines
    bool unknown = false;    // holds an expansion this reading cannot know
    // Where "$@" (or an unquoted $*) stands in it, to be spread into the
    // shell's arguments, one word each; npos when it holds none.
    std::size_t spreadAt = std::string::npos;
};

class WordSplitter {
public:
    // `shell`: a shell's -c text (operators, "~", $(…), comments); else
    // env -S's string (blanks, quotes, backslashes, ${HOME}, "\_").
    WordSplitter(const std::string& text, const std::string& home, const std::vector<std::string>& positional,
                 bool shell)
        : text_(text), home_(home), positional_(positional), shell_(shell)
    {
    }

    // None when a quote or a substitution is left open.
    std::optional<std::vector<Word>> split()
    {
        while (i_ < text_.size()) {
            const char c = text_[i_];
            if (c == ' ' || c == '\t' || (!shell_ && (c == '\n' || c == '\r'))) {
                endWord();
                ++i_;
            } else if (shell_ && c == '#' && !inWord_) {
                while (i_ < text_.size() && text_[i_] != '\n')
                    ++i_;
            } else if (shell_ && (c == '<' || c == '>' || (c == '&' && next() == '>'))) {
                redirection();
            } else if (shell_ && (c == '\n' || c == ';' || c == '&' || c == '|' || c == '(' || c == ')')) {
                endWord();
                std::string op(1, c);
                if ((c == '&' || c == '|' || c == ';') && next() == c)
                    op += text_[++i_];
                ++i_;
                words_.push_back({op, true, false});
            } else if (c == '\'') {
                inWord_ = true;
                const auto close = text_.find('\'', i_ + 1);
                if (close == std::string::npos)
                    return std::nullopt;
                word_.text += text_.substr(i_ + 1, close - i_ - 1);
                i_ = close + 1;
            } else if (c == '"') {
                inWord_ = true;
                if (!doubleQuoted())
                    return std::nullopt;
            } else if (c == '\\') {
                inWord_ = true;
                backslash(false);
            } else if (c == '$') {
                inWord_ = true;
                if (!dollar(false))
                    return std::nullopt;
            } else if (shell_ && c == '`') {
                inWord_ = true;
                word_.unknown = true;
                const auto close = text_.find('`', i_ + 1);
                if (close == std::string::npos)
                    return std::nullopt;
                i_ = close + 1;
            } else if (shell_ && c == '~' && !inWord_) {
                tilde();
            } else {
                inWord_ = true;
                word_.text += c;
                ++i_;
            }
        }
        endWord();
        return std::move(words_);
    }

private:
    char next() const { return i_ + 1 < text_.size() ? text_[i_ + 1] : '\0'; }

    void endWord()
    {
        if (inWord_ && !dropNextWord_)
            pushWord();
        else if (inWord_)
            dropNextWord_ = false;
        word_ = {};
        inWord_ = false;
    }

    // "$@" alone is the arguments, each a word of its own (none when there
    // are none); beside other text it is known only when it is one word.
    void pushWord()
    {
        const std::size_t at = word_.spreadAt;
        if (at == std::string::npos || word_.unknown) {
            words_.push_back(std::move(word_));
            return;
        }
        const std::size_t count = positional_.empty() ? 0 : positional_.size() - 1;
        if (word_.text.empty()) {
            for (std::size_t k = 1; k <= count; ++k)
                words_.push_back({positional_[k], false, false});
            return;
        }
        if (count == 1)
            word_.text.insert(at, positional_[1]);
        else if (count > 1)
            word_.unknown = true;
        word_.spreadAt = std::string::npos;
        words_.push_back(std::move(word_));
    }

    // ">file", "2>&1", "&>/dev/null", "< in": the operator and its target
    // are left out; a number just before the operator is its descriptor.
    void redirection()
    {
        const bool descriptor =
            inWord_ && !word_.text.empty() && !word_.unknown
            && std::all_of(word_.text.begin(), word_.text.end(), [](char d) { return std::isdigit((unsigned char)d); });
        if (descriptor) {
            word_ = {};
            inWord_ = false;
        } else {
            endWord();
        }
        while (i_ < text_.size() && std::strchr("<>&|", text_[i_]) != nullptr)
            ++i_;
        dropNextWord_ = true;
    }

    void backslash(bool inDoubleQuotes)
    {
        if (i_ + 1 >= text_.size()) {
            ++i_;
            return;
        }
        const char n = text_[i_ + 1];
        i_ += 2;
        if (!shell_) {
            // env -S: "\_" is a blank (a separator outside quotes), "\c"
            // ends the string, the rest stand for themselves.
            if (n == '_' && !inDoubleQuotes) {
                endWord();
            } else if (n == '_') {
                word_.text += ' ';
            } else if (n == 'c') {
                i_ = text_.size();
            } else if (n == 'n') {
                word_.text += '\n';
            } else if (n == 't') {
                word_.text += '\t';
            } else {
                word_.text += n;
            }
            return;
        }
        if (n == '\n')
            return; // a continued line
        if (inDoubleQuotes && std::strchr("$`\"\\", n) == nullptr)
            word_.text += '\\';
        word_.text += n;
    }

    bool doubleQuoted()
    {
        ++i_;
        while (i_ < text_.size() && text_[i_] != '"') {
            const char c = text_[i_];
            if (c == '\\') {
                backslash(true);
            } else if (c == '$') {
                if (!dollar(true))
                    return false;
            } else if (shell_ && c == '`') {
                word_.unknown = true;
                const auto close = text_.find('`', i_ + 1);
                if (close == std::string::npos)
                    return false;
                i_ = close + 1;
            } else {
                word_.text += c;
                ++i_;
            }
        }
        if (i_ >= text_.size())
            return false;
        ++i_;
        return true;
    }

    // $HOME and ${HOME} are known, and so are a shell's $0…$9, "$@" and
    // $*; any other expansion makes the word one this reading cannot know.
    bool dollar(bool quoted)
    {
        const char n = next();
        if (n == '{') {
            const auto close = text_.find('}', i_ + 2);
            if (close == std::string::npos)
                return false;
            const std::string name = text_.substr(i_ + 2, close - i_ - 2);
            i_ = close + 1;
            substitute(name, quoted);
            return true;
        }
        if (shell_ && n == '(') {
            int depth = 0;
            for (std::size_t j = i_ + 1; j < text_.size(); ++j) {
                if (text_[j] == '(')
                    ++depth;
                else if (text_[j] == ')' && --depth == 0) {
                    i_ = j + 1;
                    word_.unknown = true;
                    return true;
                }
            }
            return false;
        }
        if (shell_ && (std::isdigit(static_cast<unsigned char>(n)) || std::strchr("@*#?$!-", n) != nullptr)
            && n != '\0') {
            i_ += 2;
            substitute(std::string(1, n), quoted);
            return true;
        }
        std::size_t j = i_ + 1;
        while (j < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[j])) || text_[j] == '_'))
            ++j;
        if (j == i_ + 1) {
            word_.text += '$';
            ++i_;
            return true;
        }
        const std::string name = text_.substr(i_ + 1, j - i_ - 1);
        i_ = j;
        substitute(name, quoted);
        return true;
    }

    void substitute(const std::string& name, bool quoted)
    {
        if (name == "HOME" && !home_.empty()) {
            word_.text += home_;
            return;
        }
        if (shell_ && name == "*" && quoted) { // the arguments joined by blanks
            for (std::size_t k = 1; k < positional_.size(); ++k)
                word_.text += (k > 1 ? " " : "") + positional_[k];
            return;
        }
        if (shell_ && (name == "@" || name == "*")) {
            if (word_.spreadAt != std::string::npos)
                word_.unknown = true; // two of them in one word
            word_.spreadAt = word_.text.size();
            return;
        }
        if (shell_ && name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
            const std::size_t n = static_cast<std::size_t>(name[0] - '0');
            if (n < positional_.size()) {
                word_.text += positional_[n];
                return;
            }
        }
        word_.unknown = true;
    }

    // "~" or "~/…" at the start of a word is the home; "~user" is not known.
    void tilde()
    {
        inWord_ = true;
        const char n = next();
        if ((n == '\0' || n == '/' || n == ' ' || n == '\t' || n == ';' || n == '&' || n == '|' || n == '\n')
            && !home_.empty()) {
            word_.text += home_;
        } else {
            word_.text += '~';
            word_.unknown = n != '\0' && n != '/';
        }
        ++i_;
    }

    const std::string& text_;
    const std::string& home_;
    const std::vector<std::string>& positional_;
    const bool shell_;
    std::size_t i_ = 0;
    std::vector<Word> words_;
    Word word_;
    bool inWord_ = false;
    bool dropNextWord_ = false;
};

// ---- Passing the wrappers ------------------------------------------------

struct Command {
    std::vector<std::string> words;
    std::string folder;
};

// env [OPTION]... [NAME=VALUE]... [COMMAND [ARG]...]: the command, with -C's
// folder. False when env names no command.
bool passEnv(std::vector<std::string>& words, std::string& folder, const std::string& home)
{
    std::size_t i = 1;
    int splits = 0;
    // Splices env -S's words in place of the option and its value.
    auto splice = [&](std::size_t from, std::size_t to, const std::string& text) {
        const std::vector<std::string> none;
        auto split = WordSplitter(text, home, none, false).split();
        std::vector<std::string> spliced(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(from));
        // A word holding an expansion this reading cannot know is kept
        // as a word no program is found by.
        if (split)
            for (auto& w : *split)
                spliced.push_back(w.unknown ? "\x01" + w.text : std::move(w.text));
        spliced.insert(spliced.end(), words.begin() + static_cast<std::ptrdiff_t>(std::min(to, words.size())),
                       words.end());
        words = std::move(spliced);
        return split.has_value();
    };
    while (i < words.size()) {
        const std::string a = words[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "-") { // the same as -i
            ++i;
            continue;
        }
        if (a.rfind("--", 0) == 0) {
            const auto eq = a.find('=');
            const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const bool takesValue = name == "unset" || name == "chdir" || name == "split-string";
            if (!takesValue) {
                ++i;
                continue;
            }
            const bool joined = eq != std::string::npos;
            if (!joined && i + 1 >= words.size())
                return false;
            const std::string value = joined ? a.substr(eq + 1) : words[i + 1];
            const std::size_t after = i + (joined ? 1 : 2);
            if (name == "chdir") {
                folder = fromFolder(value, folder);
            } else if (name == "split-string") {
                if (++splits > kMaxSplits || !splice(i, after, value))
                    return false;
                continue;
            }
            i = after;
            continue;
        }
        if (a.size() > 1 && a[0] == '-') {
            // A cluster of short options; u, C and S take the rest of it or
            // the next word as their value.
            std::size_t after = i + 1;
            for (std::size_t j = 1; j < a.size(); ++j) {
                const char o = a[j];
                if (o != 'u' && o != 'C' && o != 'S')
                    continue;
                std::string value;
                if (j + 1 < a.size()) {
                    value = a.substr(j + 1);
                } else if (i + 1 < words.size()) {
                    value = words[i + 1];
                    after = i + 2;
                } else {
                    return false;
                }
                if (o == 'C')
                    folder = fromFolder(value, folder);
                if (o == 'S') {
                    if (++splits > kMaxSplits || !splice(i, after, value))
                        return false;
                    after = i;
                }
                break;
            }
            i = after;
            continue;
        }
        if (a.find('=') != std::string::npos) { // env takes any NAME=VALUE before the command
            ++i;
            continue;
        }
        break;
    }
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(std::min(i, words.size())));
    return !words.empty();
}

// Commands in a shell's text that only prepare, wait or end it: never the
// program.
bool onlyPrepares(const std::string& name)
{
    static const std::set<std::string> names = {
        ":",       "true",  "export",  "unset",    "set",   "shopt",  "umask",  "ulimit", "alias", "unalias", "source",
        ".",       "trap",  "test",    "[",        "[[",    "echo",   "printf", "sleep",  "read",  "wait",    "hash",
        "declare", "local", "typeset", "readonly", "mkdir", "touch",  "ln",     "rm",     "cp",    "mv",      "chmod",
        "pushd",   "popd",  "builtin", "renice",   "xset",  "xrandr", "exit",   "return", "shift"};
    return names.count(name) > 0;
}

// Words of the shell's grammar that make a command more than a list of
// simple commands: such a command is not followed.
bool isReservedWord(const std::string& word)
{
    static const std::set<std::string> words = {"if",     "then",     "else", "elif", "fi",   "for",
                                                "while",  "until",    "do",   "done", "case", "esac",
                                                "select", "function", "{",    "}",    "eval", "coproc"};
    return words.count(word) > 0;
}

// One simple command of a shell's text, and where it stands in it.
struct ShellStep {
    std::vector<Word> words;
    int list = 0;          // commands up to the next ";", "&" or newline
    int pipeline = 0;      // commands joined by "|"
    bool fallback = false; // its pipeline runs only when the one before failed ("||")
};

// What a shell's -c text runs: its program, and every other command in it
// (steps before the program, a fallback after it, the rest of a pipeline),
// each with the folder it runs in.
struct ShellReading {
    Command program;
    std::vector<Command> others;
};

// The program of a shell's -c text is the command it execs, else its last
// one: what runs before it (joined by "&&" or ";") is a step, a command
// after "||" runs only when the one before fails, and in a pipeline the
// first command is the program and the rest read its output. A cd moves
// the folder later names are read from; assignments and commands that only
// prepare (sleep, mkdir, echo) are never the program. None when the text
// can't be followed: a condition, a loop, a subshell (its cd and exec are
// its own), an expansion this reading cannot know as a command, or two
// programs side by side (one started in the background before the one the
// shell waits for) with no exec to say which is the app.
std::optional<ShellReading> shellCommand(const std::string& text, const std::vector<std::string>& positional,
                                         std::string folder, const std::string& home)
{
    auto split = WordSplitter(text, home, positional, true).split();
    if (!split)
        return std::nullopt;
    std::vector<ShellStep> steps(1);
    std::vector<bool> background(1, false); // by list: it ends with "&"
    int list = 0;
    int pipeline = 0;
    bool fallback = false;
    std::string lastOperator;
    for (auto& w : *split) {
        if (!w.isOperator) {
            steps.back().words.push_back(std::move(w));
            lastOperator.clear();
            continue;
        }
        const std::string op = w.text;
        if (op == "(" || op == ")")
            return std::nullopt;
        if (op == "&" && lastOperator == "|")
            continue; // "|&" pipes both outputs
        lastOperator = op;
        if (op == "&&" || op == "||") {
            ++pipeline;
            fallback = op == "||";
        } else if (op != "|") { // ";", "&", a newline
            background[static_cast<std::size_t>(list)] = background[static_cast<std::size_t>(list)] || op == "&";
            ++list;
            ++pipeline;
            fallback = false;
            background.push_back(false);
        }
        steps.push_back({{}, list, pipeline, fallback});
    }

    struct Read {
        Command command;
        int list = 0;
        bool exec = false;
        bool candidate = false; // may be the program
    };
    std::vector<Read> reads;
    std::set<int> pipelinesWithCandidate;
    for (auto& step : steps) {
        auto& words = step.words;
        std::size_t at = 0;
        // An assignment's value may be unknown; its name never is.
        while (at < words.size() && isAssignment(words[at].text))
            ++at;
        // "time" and "!" only report on or invert what follows.
        while (at < words.size() && (words[at].text == "time" || words[at].text == "!"))
            ++at;
        if (at >= words.size())
            continue;
        const Word& first = words[at];
        if (first.unknown || isReservedWord(first.text))
            return std::nullopt;
        if (first.text == "cd") {
            std::size_t d = at + 1;
            while (d < words.size() && (words[d].text == "-P" || words[d].text == "-L" || words[d].text == "--"))
                ++d;
            if (d >= words.size())
                folder = home;
            else if (words[d].unknown || words[d].text == "-")
                folder.clear(); // somewhere this reading cannot know
            else
                folder = fromFolder(words[d].text, folder);
            continue;
        }
        bool exec = false;
        bool prepares = false;
        if (first.text == "exec" || first.text == "command") {
            exec = first.text == "exec";
            ++at;
            // exec's own options are -a NAME (the name the program is shown
            // by), -c and -l; another one there (`exec "$@"` given `-n box`)
            // runs nothing this reading can follow.
            auto isOption = [&](const std::string& o) {
                if (o.size() < 2 || o[0] != '-')
                    return false;
                return !exec || o == "--" || o.find_first_not_of("acl", 1) == std::string::npos;
            };
            while (at < words.size() && isOption(words[at].text)) {
                const std::string& o = words[at].text;
                ++at;
                if (o == "--")
                    break;
                if (exec && o.back() == 'a') // exec -a NAME
                    ++at;
            }
            if (at >= words.size())
                continue; // exec with redirections only
            if (words[at].unknown || (exec && words[at].text.size() > 1 && words[at].text[0] == '-'))
                return std::nullopt;
        } else {
            prepares = onlyPrepares(first.text);
        }
        Read read;
        read.command.folder = folder;
        for (std::size_t k = at; k < words.size(); ++k)
            if (!(words[k].unknown && words[k].text.empty())) // "$EXTRA" and the like
                read.command.words.push_back(std::move(words[k].text));
        read.list = step.list;
        read.exec = exec;
        // The first command of a pipeline that does more than prepare, and
        // not one that only runs when another failed.
        read.candidate = !prepares && !step.fallback && !pipelinesWithCandidate.count(step.pipeline);
        if (read.candidate)
            pipelinesWithCandidate.insert(step.pipeline);
        reads.push_back(std::move(read));
    }

    auto inBackground = [&](const Read& r) { return background[static_cast<std::size_t>(r.list)]; };
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < reads.size() && !chosen; ++i)
        if (reads[i].candidate && reads[i].exec && !inBackground(reads[i]))
            chosen = i;
    if (!chosen) {
        for (std::size_t i = reads.size(); i > 0 && !chosen; --i)
            if (reads[i - 1].candidate)
                chosen = i - 1;
        if (!chosen)
            return std::nullopt;
        for (std::size_t i = 0; i < *chosen; ++i)
            if (reads[i].candidate && inBackground(reads[i]))
                return std::nullopt;
    }
    ShellReading reading;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        if (i == *chosen)
            reading.program = std::move(reads[i].command);
        else
            reading.others.push_back(std::move(reads[i].command));
    }
    return reading;
}

// sh [OPTION]... -c TEXT [$0 [$1]...]: TEXT's command. None when the shell
// runs a script or no -c text (the shell is then the program; `scriptAt` is
// then where the script file it is given stands, else 0), or the text
// cannot be followed (`unread` says so).
std::optional<ShellReading> passShell(const std::vector<std::string>& words, const std::string& folder,
                                      const std::string& home, bool& unread, std::size_t& scriptAt)
{
    scriptAt = 0;
    std::size_t i = 1;
    if (baseName(words[0]) == "busybox")
        i = 2; // busybox sh -c …
    bool command = false;
    while (i < words.size()) {
        const std::string& a = words[i];
        if (a == "--" || a == "-") {
            ++i;
            break;
        }
        if (a.rfind("--", 0) == 0) {
            i += a == "--rcfile" || a == "--init-file" ? 2 : 1;
            continue;
        }
        if (a.size() > 1 && (a[0] == '-' || a[0] == '+')) {
            std::size_t after = i + 1;
            for (std::size_t j = 1; j < a.size(); ++j) {
                if (a[j] == 'c')
                    command = true;
                else if (a[j] == 'o' || a[j] == 'O')
                    after = i + 2; // -o OPTION
            }
            i = after;
            continue;
        }
        break;
    }
    if (!command && i < words.size())
        scriptAt = i;
    if (!command || i >= words.size())
        return std::nullopt;
    const std::vector<std::string> positional(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
    auto chosen = shellCommand(words[i], positional, folder, home);
    unread = !chosen.has_value();
    return chosen;
}

bool isShellCall(const std::vector<std::string>& words)
{
    const std::string name = baseName(words[0]);
    return isShellName(name) || (name == "busybox" && words.size() > 1 && isShellName(words[1]));
}

// The program file a word names: a path (a relative one from the folder),
// else a name on the PATH.
std::string locate(const std::string& named, const std::string& folder)
{
    if (named.empty())
        return {};
    if (named.find('/') == std::string::npos)
        return findProgram(named);
    const std::string path = fromFolder(named, folder);
    return path.empty() ? std::string() : findProgram(path);
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Programs that start an app by its id or open what they are given (a file,
// a URL): a word after them that happens to name a program is no program
// they hand on.
bool startsByIdOrOpens(const std::string& name)
{
    static const std::set<std::string> names = {"flatpak",  "snap",      "gtk-launch", "xdg-open",
                                                "gio",      "kioclient", "kioclient5", "kioclient6",
                                                "kde-open", "kde-open5", "exo-open"};
    return names.count(name) > 0;
}

// Where the program a wrapper this reading doesn't know hands its command to
// starts in `words`. When the words hold "--" with a word after it, that
// word, and nothing before it (`distrobox-enter -n arch -- gimp`); a "--"
// with nothing after it is the program's own, before its field codes.
// Else the first of the wrapper's first few arguments that are no options
// (nor values written with "=", nor display and URL forms with ":") that
// names a program file, by a path (a relative one from the folder) or on
// the PATH. A name right after an option may be that option's value (`-n
// arch`, `--user sh`, `-p ls`), which names a program only by chance, so it
// is never the one handed on; a path to a program there still is (`-e
// ~/Apps/Foo/foo`). Options and their values don't use up the arguments
// looked at. 0 when there is none, and for an interpreter (it runs a
// script, module or command it is given) or a program that starts apps by
// id or opens files.
std::size_t handedProgram(const std::vector<std::string>& words, const std::string& folder)
{
    auto isNoWrapper = [](const std::string& name) { return isInterpreterName(name) || startsByIdOrOpens(name); };
    if (isNoWrapper(baseName(words[0])))
        return 0;
    auto namesProgram = [&](const std::string& a) {
        return a.find('/') == std::string::npos ? !findProgram(a).empty() : isProgramFile(fromFolder(a, folder));
    };
    // Only once an argument names a program is the wrapper itself looked up
    // (most commands hand no program on, and their program is located
    // once, by the caller).
    auto handed = [&](std::size_t i) -> std::size_t {
        const std::string found = locate(words[0], folder);
        return !found.empty() && isNoWrapper(baseName(resolvedPath(found))) ? 0 : i;
    };
    const auto dash = std::find(words.begin() + 1, words.end(), "--");
    if (dash != words.end() && dash + 1 != words.end()) {
        const auto at = static_cast<std::size_t>(dash - words.begin()) + 1;
        const std::string& a = words[at];
        return !a.empty() && a.front() != '-' && namesProgram(a) ? handed(at) : 0;
    }
    int looked = 0;
    bool afterOption = false;
    for (std::size_t i = 1; i < words.size() && looked < kMaxArgumentPrograms; ++i) {
        const std::string& a = words[i];
        const bool mayBeValue = afterOption;
        afterOption = a.size() > 1 && a.front() == '-' && a.find('=') == std::string::npos;
        if (a.empty() || a.front() == '-' || a.find('=') != std::string::npos || a.find(':') != std::string::npos)
            continue;
        if (mayBeValue && a.find('/') == std::string::npos)
            continue;
        ++looked;
        if (namesProgram(a))
            return handed(i);
    }
    return 0;
}

// Adds the program `named` names from `folder` to `list`, as found and with
// its links resolved, each once.
void addProgram(std::vector<std::string>& list, const std::string& named, const std::string& folder)
{
    const std::string found = locate(named, folder);
    if (found.empty())
        return;
    for (const std::string& p : {found, resolvedPath(found)})
        if (!p.empty() && std::find(list.begin(), list.end(), p) == list.end())
            list.push_back(p);
}

void addAll(std::vector<std::string>& list, const std::vector<std::string>& more)
{
    for (const std::string& p : more)
        if (!p.empty() && std::find(list.begin(), list.end(), p) == list.end())
            list.push_back(p);
}

// The program's own file is never one of the others the command runs.
void leaveTheProgramOut(EntryLaunch& launch)
{
    for (auto* list : {&launch.passedPrograms, &launch.stepPrograms})
        std::erase_if(*list, [&](const std::string& p) { return p == launch.found || p == launch.real; });
}

// Shells whose scripts are read: theirs is the grammar shellCommand
// follows (fish's is not).
bool isPosixShellName(const std::string& name)
{
    static const std::set<std::string> shells = {"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash"};
    return shells.count(name) > 0;
}

// The text of a small shell script: a regular file of at most
// kMaxScriptBytes that begins "#!" with one of those shells (named
// directly or through env) and holds no NUL byte. Read without counting as
// a use of the file, whose access time tells when its app was last used.
// None for any other file: a longer script, a Python one, a program.
std::optional<std::string> shellScriptText(const std::string& path)
{
    const std::string interpreter = shebangInterpreter(path);
    if (interpreter.empty() || !isPosixShellName(baseName(interpreter)))
        return std::nullopt;
    // A longer file is no launcher of a few lines: it is left as it is, as
    // any program is, with nothing to say about it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)
        || static_cast<std::uint64_t>(st.st_size) > kMaxScriptBytes)
        return std::nullopt;
    auto text = readWholeFile(path, kMaxScriptBytes, FileAccess::unseen);
    if (!text || text->find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

// What the shell script `found` (named `named`) runs when it is given
// `arguments`: its text read as its shell's -c command from `folder`, with
// $0 the script as named (its file, when named by a name on the PATH) and
// $1… the arguments. None when it is no small shell script or its text
// can't be followed.
std::optional<ShellReading> scriptCommand(const std::string& named, const std::string& found,
                                          const std::vector<std::string>& arguments, const std::string& folder,
                                          const std::string& home)
{
    if (found.empty())
        return std::nullopt;
    const auto text = shellScriptText(found);
    if (!text)
        return std::nullopt;
    std::vector<std::string> positional{named.find('/') == std::string::npos ? found : named};
    positional.insert(positional.end(), arguments.begin(), arguments.end());
    return shellCommand(*text, positional, folder, home);
}

void readScript(EntryLaunch& launch)
{
    const bool interpreter = isInterpreterName(baseName(launch.named)) || isInterpreterName(baseName(launch.found))
                             || isInterpreterName(baseName(launch.real));
    if (!interpreter)
        return;
    launch.runsModuleOrCommand = asksForModuleOrCommand(launch.arguments);
    const std::string script = scriptArgument(launch.arguments);
    if (script.empty())
        return;
    const std::string path = fromFolder(script, launch.workingFolder);
    if (!path.empty() && isRegularFile(path))
        launch.script = resolvedPath(path);
}

// The files the program is handed by their absolute path.
void readGivenFiles(EntryLaunch& launch)
{
    for (const std::string& a : launch.arguments)
        if (!a.empty() && a.front() == '/' && isRegularFile(a))
            addAll(launch.givenFiles, {resolvedPath(a)});
}

// `depth` 0 reads an entry's command; 1 reads one of the other commands of a
// shell's text, whose own others are then only located. An entry's command
// reads one shell script it runs, unless `readsScript` is false.
EntryLaunch readWords(std::vector<std::string> words, std::string workingFolder, const std::string& home, int depth,
                      bool readsScript = true)
{
    const std::vector<std::string> givenWords = words;
    const std::string givenFolder = workingFolder;
    EntryLaunch launch;
    words = withoutFieldCodes(std::move(words));
    workingFolder = withoutTrailingSlashes(std::move(workingFolder));
    if (!workingFolder.empty() && workingFolder.front() != '/')
        workingFolder.clear();
    std::vector<Command> others;
    // The last program located, which is most often the one the command
    // ends with: located once.
    std::string lastNamed, lastFolder, lastFound;
    auto locateOnce = [&](const std::string& named, const std::string& folder) {
        if (named != lastNamed || folder != lastFolder || lastNamed.empty()) {
            lastNamed = named;
            lastFolder = folder;
            lastFound = locate(named, folder);
        }
        return lastFound;
    };
    bool scriptRead = false;
    // A shell script the command runs (`named`, its file `found`, given
    // `arguments`) is read as its shell's -c command would be, one level
    // deep: a script it runs in turn is not read again.
    auto readsAsScript = [&](const std::string& named, const std::string& found, std::vector<std::string> arguments) {
        if (depth > 0 || !readsScript || scriptRead)
            return false;
        auto reading = scriptCommand(named, found, arguments, workingFolder, home);
        if (!reading)
            return false;
        words = std::move(reading->program.words);
        workingFolder = std::move(reading->program.folder);
        for (auto& other : reading->others)
            others.push_back(std::move(other));
        launch.throughShell = true;
        scriptRead = true;
        return true;
    };
    for (int step = 0; step < kMaxSteps && !words.empty(); ++step) {
        const std::string name = baseName(words[0]);
        const std::string wrapper = words[0];
        const std::string wrapperFolder = workingFolder;
        if (name == "env") {
            if (!passEnv(words, workingFolder, home)) {
                words.clear();
                break;
            }
            launch.throughEnv = true;
        } else if (isCommandWrapperName(name)) {
            const PassedWrapper passed = passCommandWrapper(words);
            if (!passed.read) {
                launch.unread = true;
                break;
            }
            if (!passed.folder.empty())
                workingFolder = fromFolder(passed.folder, workingFolder);
        } else if (isShellCall(words)) {
            std::size_t scriptAt = 0;
            auto reading = passShell(words, workingFolder, home, launch.unread, scriptAt);
            if (reading) {
                words = withoutFieldCodes(std::move(reading->program.words));
                workingFolder = std::move(reading->program.folder);
                for (auto& other : reading->others)
                    others.push_back(std::move(other));
                launch.throughShell = true;
            } else {
                // A shell given a script file (`sh ~/bin/start.sh`) runs it
                // as the script would run itself.
                // It is looked for in the working folder, not on the PATH.
                if (scriptAt == 0 || name == "fish" || depth > 0)
                    break;
                const std::string script = words[scriptAt];
                const std::string file = fromFolder(script, workingFolder);
                if (file.empty() || !isRegularFile(file)
                    || !readsAsScript(script, file,
                                      {words.begin() + static_cast<std::ptrdiff_t>(scriptAt) + 1, words.end()}))
                    break;
                addAll(launch.passedPrograms, {file, resolvedPath(file)});
            }
        } else if (const std::size_t program = handedProgram(words, workingFolder); program > 0) {
            // A wrapper this reading doesn't know: the program it is handed
            // is the one it runs (`gpu-run foo`, `mywrap -n 2 ./foo`).
            words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(program));
            launch.throughUnknownWrapper = true;
        } else if (depth > 0
                   || !readsAsScript(words[0], locateOnce(words[0], workingFolder), {words.begin() + 1, words.end()})) {
            break;
        }
        addProgram(launch.passedPrograms, wrapper, wrapperFolder);
    }
    launch.workingFolder = workingFolder;
    for (const Command& other : others) {
        if (other.words.empty())
            continue;
        if (depth > 0) {
            addProgram(launch.stepPrograms, other.words.front(), other.folder);
            continue;
        }
        const EntryLaunch read = readWords(other.words, other.folder, home, depth + 1);
        addAll(launch.stepPrograms, {read.found, read.real, read.script});
        addAll(launch.stepPrograms, read.passedPrograms);
        addAll(launch.stepPrograms, read.stepPrograms);
    }
    if (!words.empty()) {
        launch.named = words[0];
        launch.arguments.assign(words.begin() + 1, words.end());
        launch.found = locateOnce(launch.named, workingFolder);
        if (!launch.found.empty())
            launch.real = resolvedPath(launch.found);
        readScript(launch);
        readGivenFiles(launch);
    }
    // A script that leads to no program, or to one this reading can't
    // follow, stays the program, as it was before it was read.
    if (scriptRead && (launch.found.empty() || launch.unread))
        return readWords(givenWords, givenFolder, home, depth, false);
    leaveTheProgramOut(launch);
    return launch;
}

} // namespace

EntryLaunch readLaunchCommand(std::vector<std::string> words, std::string workingFolder, const std::string& home)
{
    return readWords(std::move(words), std::move(workingFolder), home, 0);
}

EntryLaunch readEntryLaunch(const DesktopEntry& entry, const std::string& home)
{
    const std::string folder = entry.value("Path");
    std::vector<std::string> words;
    if (auto split = splitExecArguments(entry.exec))
        words = std::move(*split);
    EntryLaunch launch = readLaunchCommand(std::move(words), folder, home);
    // TryExec names the program the entry needs; it stands in when Exec
    // names none or cannot be followed.
    if ((launch.found.empty() || launch.unread) && !entry.tryExec.empty()) {
        const std::string tried = locate(entry.tryExec, withoutTrailingSlashes(folder));
        if (!tried.empty()) {
            launch.named = entry.tryExec;
            launch.found = tried;
            launch.real = resolvedPath(tried);
            launch.arguments.clear();
            launch.givenFiles.clear();
            launch.script.clear();
            launch.runsModuleOrCommand = false;
            launch.unread = false;
            launch.throughUnknownWrapper = false;
            leaveTheProgramOut(launch);
        }
    }
    return launch;
}

} // namespace corvalinth::platform
