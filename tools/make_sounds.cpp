// Writes the program's four short sounds as 16-bit mono PCM WAV files into the given folder.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int SAMPLE_RATE = 22050;
const double PI = 3.14159265358979323846;

struct Note
{
    double frequency; // Hz; 0 is a rest
    double seconds;
};

// Appends the lowest `bytes` bytes of value, least significant first, as RIFF requires; e.g.
// 0x1234 with 2 bytes appends 0x34 then 0x12.
void putLittleEndian(std::vector<unsigned char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

// Sine notes with short fades so that no note clicks.
std::vector<int16_t> render(const std::vector<Note>& notes)
{
    std::vector<int16_t> samples;
    // Fade length in seconds; at 22050 Hz it covers about 176 samples at each end of a note.
    const double fade = 0.008;
    for (const Note& note : notes) {
        // Truncates to whole samples, so 0.10 s gives 2205 samples; t restarts at 0 for every
        // note, so each note begins at phase zero.
        const int count = static_cast<int>(note.seconds * SAMPLE_RATE);
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / SAMPLE_RATE;
            double envelope = 1.0;
            if (t < fade)
                envelope = t / fade;
            else if (note.seconds - t < fade)
                envelope = (note.seconds - t) / fade;
            // A rest writes silence for its length; the 0.45 peak keeps samples within about
            // ±14745, well inside the int16 range.
            const double value =
                note.frequency > 0.0 ? 0.45 * envelope * std::sin(2.0 * PI * note.frequency * t) : 0.0;
            samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0)));
        }
    }
    return samples;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples)
{
    // Two bytes per mono 16-bit sample; the RIFF size written next adds the 36 header bytes that
    // follow that size field.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<unsigned char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    putLittleEndian(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLittleEndian(out, 16, 4);              // format chunk size
    putLittleEndian(out, 1, 2);               // PCM
    putLittleEndian(out, 1, 2);               // mono
    putLittleEndian(out, SAMPLE_RATE, 4);     // sample rate
    // Sample rate times the block align of 2 bytes.
    putLittleEndian(out, SAMPLE_RATE * 2, 4); // bytes per second
    putLittleEndian(out, 2, 2);               // block align
    putLittleEndian(out, 16, 2);              // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLittleEndian(out, dataBytes, 4);
    for (int16_t sample : samples)
        putLittleEndian(out, static_cast<uint16_t>(sample), 2);

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose runs even after a short write, and both it and the write must succeed.
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage and 1 means a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    struct Sound
    {
        const char* name;
        std::vector<Note> notes;
    };
    const std::vector<Sound> sounds = {
        {"calstarted.wav", {{523.25, 0.10}, {659.25, 0.10}, {783.99, 0.16}}},
        {"calfailed.wav", {{392.00, 0.16}, {0.0, 0.04}, {311.13, 0.26}}},
        {"opencover.wav", {{880.00, 0.08}, {0.0, 0.06}, {880.00, 0.08}}},
        {"measure.wav", {{1046.50, 0.07}}},
    };
    for (const Sound& sound : sounds) {
        // Opening with "wb" replaces an existing file of that name; the loop stops at the first
        // failure, and files already written stay.
        const std::string path = folder + "/" + sound.name;
        if (!writeWav(path, render(sound.notes))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
