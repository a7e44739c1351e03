/*
 * Turns the wizard's riddles into fixed-size records and back, the whole-file functions being
 * built on the single-record ones.
 */
#include "crown/question_record.h"

namespace bm2 {

void encodeQuestion(RecordWriter& out, const QuestionRecord& record) {
  out.text(record.question, kQuestionWidth);
  out.text(record.answer, kAnswerWidth);
}

std::optional<QuestionRecord> decodeQuestion(RecordReader& in) {
  QuestionRecord record;
  record.question = in.text(kQuestionWidth);
  record.answer = in.text(kAnswerWidth);
  if (!in.ok()) return std::nullopt;
  return record;
}

std::vector<std::uint8_t> encodeQuestionFile(std::span<const QuestionRecord> records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * kQuestionRecordSize);
  RecordWriter out(bytes);
  for (const QuestionRecord& record : records) encodeQuestion(out, record);
  return bytes;
}

std::vector<QuestionRecord> decodeQuestionFile(std::span<const std::uint8_t> bytes) {
  // Each decode runs only when a full record remains, so its result is never empty here: 700 bytes
  // give 14 riddles, and the last 28 bytes are ignored.
  std::vector<QuestionRecord> records;
  RecordReader in(bytes);
  while (in.remaining() >= kQuestionRecordSize) records.push_back(*decodeQuestion(in));
  return records;
}

}  // namespace bm2
