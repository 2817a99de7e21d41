// The character stream: a block buffer over the open file, exact positions, one character of
// push-back, line counting in the message counter.
#include <cstring>

#include "core/messages.h"
#include "core/platform.h"
#include "reader/reader.h"

namespace lumo {

// All reading goes through g_reader.current, which is either the reader's own source or a stream
// lent by reader_use(). Each stream keeps its own buffer and push-back, but the line number lives
// in current_line() and is shared by all of them.
ReaderState g_reader;

namespace {

long stream_offset(const SourceStream* s) {
  return s->base + s->index;
}

// Moves the stream to `offset`, inside the buffer when possible.
void stream_move(SourceStream* s, long offset) {
  // An offset just past the buffer still counts as inside: the file itself stands at base +
  // length, so the next refill continues there without a seek.
  if (offset >= s->base && offset <= s->base + s->length) {
    s->index = static_cast<int>(offset - s->base);
    return;
  }
  if (s->file != nullptr) std::fseek(s->file, offset, SEEK_SET);
  s->base = offset;
  s->length = 0;
  s->index = 0;
}

// The next byte of the file, or kEof.
int stream_byte(SourceStream* s) {
  if (s->index >= s->length) {
    if (s->file == nullptr) return kEof;
    // Must happen before `length` is overwritten: the new block starts where the old one ended.
    s->base += s->length;
    s->index = 0;
    s->length = static_cast<int>(std::fread(s->buf, 1, sizeof s->buf, s->file));
    if (s->length <= 0) {
      s->length = 0;
      return kEof;
    }
  }
  return s->buf[s->index++];
}

void stream_clear(SourceStream* s) {
  s->file = nullptr;
  s->base = 0;
  s->length = 0;
  s->index = 0;
  s->last_start = -1;
  s->last_line_end = false;
}

}  // namespace

void reader_reset() {
  source_close();
  g_reader.current = &g_reader.source;
  g_reader.arg[0] = '\0';
}

int stream_open(SourceStream* stream, const char* path) {
  stream_close(stream);
  if (path == nullptr) return 0;
  FILE* file = open_for_reading(path);
  if (file == nullptr) return 0;
  stream->file = file;
  return 1;
}

void stream_close(SourceStream* stream) {
  if (stream->file != nullptr) std::fclose(stream->file);
  stream_clear(stream);
}

SourceStream* reader_use(SourceStream* stream) {
  // The caller gets the old stream back to restore it later; the line counter is not switched
  // along with it.
  SourceStream* previous = g_reader.current;
  g_reader.current = stream != nullptr ? stream : &g_reader.source;
  return previous;
}

int source_open(const char* path) {
  g_reader.current = &g_reader.source;
  if (stream_open(&g_reader.source, path) == 0) return 0;
  current_line() = 1;
  return 1;
}

void source_close() {
  stream_close(&g_reader.source);
  g_reader.current = &g_reader.source;
}

bool source_is_open() {
  return g_reader.source.file != nullptr;
}

int read_char() {
  SourceStream* s = g_reader.current;
  if (s == nullptr) return kEof;
  // Taken before a "\r\n" pair is joined, so unread_char() goes back over both bytes at once.
  long start = stream_offset(s);
  int c = stream_byte(s);
  if (c == kEof) {
    s->last_start = -1;
    return kEof;
  }
  if (c == '\r') {
    int next = stream_byte(s);
    if (next == '\n') {
      c = '\n';
    } else if (next != kEof) {
      // A lone '\r' is returned as it is. The byte after it was just read, so it is in the buffer
      // even after a refill, and stepping back is possible.
      s->index--;
    }
  }
  s->last_start = start;
  s->last_line_end = (c == '\n');
  if (c == '\n') current_line()++;
  return c;
}

void unread_char() {
  SourceStream* s = g_reader.current;
  if (s == nullptr || s->last_start < 0) return;
  stream_move(s, s->last_start);
  if (s->last_line_end) current_line()--;
  // Only one step back is possible; a second call in a row does nothing.
  s->last_start = -1;
}

int peek_char() {
  int c = read_char();
  // This uses up the push-back, so the character read before the peek can no longer be unread.
  unread_char();
  return c;
}

SourcePos source_tell() {
  SourceStream* s = g_reader.current;
  return SourcePos{s != nullptr ? stream_offset(s) : 0, current_line()};
}

void source_seek(const SourcePos& pos) {
  SourceStream* s = g_reader.current;
  if (s != nullptr) {
    stream_move(s, pos.offset < 0 ? 0 : pos.offset);
    // The remembered start belongs to the old position; keeping it would let unread_char() jump
    // back there.
    s->last_start = -1;
  }
  current_line() = pos.line;
}

}  // namespace lumo
