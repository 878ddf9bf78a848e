#pragma once
// A stdio stream into a growing memory buffer, for writers whose text is wanted as a string
// rather than in a file. Take() closes the stream and hands back the text; Text() hands back
// the text so far and leaves the stream open.
#include <cstdio>
#include <cstdlib>
#include <string>

class MemoryTextStream {
 public:
  MemoryTextStream() : file_(open_memstream(&buffer_, &size_)) {}
  ~MemoryTextStream() {
    if (file_) std::fclose(file_);
    std::free(buffer_);
  }
  MemoryTextStream(const MemoryTextStream&) = delete;
  MemoryTextStream& operator=(const MemoryTextStream&) = delete;
  std::FILE* file() const { return file_; }
  std::string Text() {
    std::fflush(file_);
    return buffer_ ? std::string(buffer_, size_) : std::string();
  }
  std::string Take() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return buffer_ ? std::string(buffer_, size_) : std::string();
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};
