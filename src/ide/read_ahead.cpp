#include "ide/read_ahead.h"

#include <algorithm>

#include "errors/vb_error.h"
#include "ide/code_module.h"

namespace ide {

ReadAhead::ReadAhead(std::vector<Wanted> files, int tabWidth, int threads)
    : m_files(std::move(files)), m_tabWidth(tabWidth) {
    if (threads <= 1 || m_files.size() < 2) return;
    m_read.resize(m_files.size());
    const size_t count = std::min(static_cast<size_t>(threads), m_files.size());
    try {
        for (size_t t = 0; t < count; ++t)
            m_threads.emplace_back([this] { Reader(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for; with none, Take reads each file itself.
    }
}

ReadAhead::~ReadAhead() {
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

void ReadAhead::Reader() {
    for (size_t index; !m_stop && (index = m_next++) < m_files.size();) {
        Read& read = m_read[index];
        try {
            read.parsed = ReadModuleFile(m_files[index].path, m_files[index].fallback, read.warnings);
            // The lines as the editor shows them hold their own text: the file's bytes and the
            // views into them can go now (cleared, the views' room would stay until the module is taken).
            read.parsed.shown = ShownLines(read.parsed.lines, m_tabWidth);
            std::vector<FileLine>().swap(read.parsed.lines);
            read.parsed.bytes.reset();
        } catch (...) {
            read.error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            read.done = true;
        }
        m_done.notify_all();
    }
}

ParsedModule ReadAhead::Take(size_t index, std::vector<std::string>& warnings) {
    if (m_threads.empty()) return ReadModuleFile(m_files.at(index).path, m_files[index].fallback, warnings);
    Read& read = m_read.at(index);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return read.done; });
    }
    warnings.insert(warnings.end(), read.warnings.begin(), read.warnings.end());
    if (read.error) {
        try {
            std::rethrow_exception(read.error);
        } catch (const vb::Error& e) {
            // Raised again here, as reading the file on this thread would have raised it.
            vb::Raise(e.Number(), e.Description(), e.Source());
        }
    }
    return std::move(read.parsed);
}

} // namespace ide
