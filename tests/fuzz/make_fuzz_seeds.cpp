// Writes the seed corpora of the fuzz targets: box files and codec payloads
// made of real records of every kind.
//   make_fuzz_seeds SCAN_DIR CODECS_DIR

#include <QDateTime>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "binary_writer_impl.h"
#include "frame.h"
#include "fuzz_support.h"

namespace {

// Binary mode matters on platforms that translate line ends in text mode, since a 0x0A byte inside
// a record would otherwise be changed.
void save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A record's position here becomes the number in its file names and its frame key, so inserting
// one in the middle renumbers those after it. Role and status get no seed of their own; they occur
// inside Collaborateur and KanbanTask.
std::vector<vessa::Value> samples() {
  const QDateTime when(QDate(2024, 6, 1), QTime(8, 30));
  std::vector<vessa::Value> out;
  out.emplace_back(std::make_shared<Equipement>("EQ001", "Presse hydraulique", "Machine", when));
  out.emplace_back(std::make_shared<Intervention>("INT001", "EQ001", when, when.addDays(1),
                                                  "Préventive", 300.0, 6, false));
  out.emplace_back(std::make_shared<Panne>("PAN001", "EQ001", when, std::nullopt, "Roulement usé"));
  auto c = std::make_shared<Collaborateur>();
  c->nom = "FIRMANE";
  c->prenom = "Quenel";
  c->fonction = Role::administrateur;
  out.emplace_back(c);
  auto r = std::make_shared<Reservation>();
  r->startTime = when;
  r->endTime = when.addSecs(3600);
  r->subject = "Révision";
  r->colorValue = 0xFF2196F3;
  r->resourceIds = {0, 3, 9};
  out.emplace_back(r);
  out.emplace_back(std::make_shared<Article>("Visseries", "VIS001", 500, 100, 1000, 150, 0.15,
                                             "Vis M8x20mm acier inoxydable"));
  out.emplace_back(std::make_shared<KanbanTask>("0b5a4c1e-6d1f-4a53-9d7e-2f1c3a4b5c6d", "Titre",
                                                "Description", when, KanbanStatus::inProgress,
                                                0xFFFF9800));
  out.emplace_back(std::make_shared<PlanMaintenance>("EQ001", 6));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::filesystem::path scanDir = argv[1], codecDir = argv[2];
  std::filesystem::create_directories(scanDir);
  std::filesystem::create_directories(codecDir);
  const auto& registry = fuzz::registry();

  const auto values = samples();
  vessa::BinaryWriterImpl file(registry);
  int n = 0;
  for (const auto& v : values) {
    vessa::BinaryWriterImpl one(registry);
    one.write(v);
    // The first byte is the stored type id. PlanMaintenance, for instance, starts with 41, becomes
    // 9, and the target restores it as 32 + 9 % 10 = 41.
    std::vector<uint8_t> payload = one.toBytes();
    // The codec target's first byte picks the codec: stored id - 32.
    payload[0] = uint8_t(payload[0] - 32);
    save(codecDir / ("record-" + std::to_string(n) + ".bin"), payload);

    // The same frame goes to a file of its own and to the one that collects all frames, so the
    // scan gets both short and long inputs.
    vessa::Frame frame(vessa::Key(int64_t(n)), v);
    vessa::BinaryWriterImpl single(registry);
    single.writeFrame(frame);
    save(scanDir / ("frame-" + std::to_string(n) + ".vessa"), single.toBytes());
    file.writeFrame(frame);
    ++n;
  }
  // The frames before it have integer keys 0 to 7, so this text key matches none of them and the
  // scan meets a deletion of an absent key.
  file.writeFrame(vessa::Frame::deletion(vessa::Key("EQ001")));
  save(scanDir / "all-kinds.vessa", file.toBytes());
  return 0;
}
