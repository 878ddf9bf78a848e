#pragma once
// The numbered output files of one in-program run, every write checked. A failed write (a
// full disk, a file-size limit) is reported once per file with its reason, and the run then
// knows that its files are incomplete: a regular file is cut back to the end of its last
// whole row, which the report names by its time. While they are open the files are known
// to the program's end, which writes out what they hold should the program end in the
// middle of the run.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

class RunOutputFiles {
 public:
  RunOutputFiles() = default;
  ~RunOutputFiles() { Close(); }
  RunOutputFiles(const RunOutputFiles&) = delete;
  RunOutputFiles& operator=(const RunOutputFiles&) = delete;

  // The independent variable's name, for the reports that name a row by its time.
  void SetTimeName(const std::string& name) { timeName_ = name; }
  // Creates the file (an old one is replaced; a link is followed, a device or a pipe is
  // written where it is) as the next one; false after the report.
  bool Open(const std::string& name);
  // Takes a stream opened for writing as the next file, under the name its reports give.
  void Adopt(std::FILE* stream, const std::string& name);
  // Writes to file k (in the order opened). A row is written whole before a signal that
  // ends the program is acted on.
  void Write(size_t k, const std::string& text);
  // A row of the point at time t.
  void WriteRow(size_t k, const std::string& row, double t);
  void WriteToAll(const std::string& text);
  // Flushes and closes every file; false when a write to any of them failed.
  bool Close();
  bool Failed() const { return failed_; }
  // A failed write was reported with the time of the file's last whole row.
  bool ReportedWhereRowsEnd() const { return rowsEndReported_; }
  size_t size() const { return files_.size(); }

 private:
  struct Piece {
    long long end;
    double t;
  };
  struct File {
    std::FILE* stream = nullptr;
    std::string name;
    bool failed = false;        // reported, and written no more
    bool inFile = false;        // a regular file: what reached it can be told by its size
    long long handed = 0;       // bytes handed to the stream
    // The last pieces of text handed to it (the header, a row, a note), with where each
    // ends and the time of a row (NaN for the others): the first of them is in the file.
    std::deque<Piece> pieces;
  };
  void Put(File& file, const std::string& text, double t);
  // The report of a failed write (error: the system's number), once per file.
  void ReportFailure(File& file, int error);

  std::vector<File> files_;
  std::string timeName_ = "t";
  bool failed_ = false;
  bool rowsEndReported_ = false;
};
