// Synthesises the sound set "standard" (keystroke, correction, error and the two typing-end
// sounds) and the metronome set "standard" (accented and plain beat, a 4/4 pattern) as
// 16-bit mono WAV files, with their "config.txt", ".sound" and ".metronome" files.
//
// Usage: tastino_soundgen <program folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Every duration in seconds is turned into a sample count by multiplying by this rate.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
// Set by WriteWav and WriteLines when a stream ends in a failed state; main then returns 1 after
// writing every file it can.
bool g_failed = false;

using Samples = std::vector<double>;

Samples Silence(double seconds)
{
    // The sample count is truncated: 0.045 s gives 1984.5, so Stroke's buffer holds 1984 samples.
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

// Adds a decaying partial: frequency, amplitude, decay time constant (s), start (s).
void AddTone(Samples& out, double freq, double amp, double tau, double start = 0.0,
             double attack = 0.002, double freqEnd = -1)
{
    // The partial starts at this index and runs to the end of the buffer, so it decays over all
    // the remaining length; samples before the start are untouched.
    const size_t first = static_cast<size_t>(start * kRate);
    double phase = 0;
    for (size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        // With freqEnd > 0 the pitch glides linearly from freq to freqEnd between start and the
        // buffer's end. Correction glides 900 to 520 Hz over 0.09 s, so at 0.045 s the pitch is
        // 710 Hz. The default of -1 keeps the pitch constant.
        const double f = freqEnd > 0 ? freq + (freqEnd - freq) * std::min(1.0, t / (out.size() / double(kRate) - start)) : freq;
        // Phase is accumulated per sample, not computed as f*t, so a gliding frequency stays
        // continuous without jumps.
        phase += 2 * kPi * f / kRate;
        // Linear rise over the attack, then exponential decay by tau. With attack 0.002, the
        // envelope at t = 0.001 is 0.5 times exp(-t/tau).
        const double env = std::min(1.0, t / attack) * std::exp(-t / tau);
        out[i] += amp * env * std::sin(phase);
    }
}

// Adds filtered noise with a fast decay: the "tick" of a key.
void AddNoiseBurst(Samples& out, double amp, double tau, double smoothing, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    double low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A one-pole low-pass on white noise: a smoothing near 1 keeps the noise bright, smaller
        // values darken it. The fixed seed makes every run produce the same samples.
        low += smoothing * (dist(rng) - low);
        // The 0.5 ms ramp keeps the burst from starting with a click.
        out[i] += amp * std::exp(-t / tau) * std::min(1.0, t / 0.0005) * low;
    }
}

void FadeOut(Samples& s, double seconds)
{
    // n never exceeds the buffer. The last sample is scaled by 0 and the one n samples from the
    // end by (n-1)/n.
    const size_t n = std::min(s.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / n;
}

void Normalise(Samples& s, double peak)
{
    double max = 0;
    for (double v : s)
        max = std::max(max, std::fabs(v));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (max > 0)
        for (double& v : s)
            v *= peak / max;
}

void WriteWav(const std::filesystem::path& path, Samples s)
{
    // 0.004 s is 176 samples at this rate, so every file ends at silence.
    FadeOut(s, 0.004);
    std::ofstream out(path, std::ios::binary);
    // Writes the integer's bytes in memory order, which matches the WAV little-endian fields on
    // little-endian hosts.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // 36 counts "WAVE" (4), the fmt chunk header and body (8 + 16) and the data chunk header (8).
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);           // PCM
    u16(1);           // mono
    u32(kRate);
    // Bytes per second: mono 16-bit means 2 bytes per sample, so 88200.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (double v : s) {
        // Clamped to [-1, 1] and scaled by 32767. For example, a peak of 0.55 becomes 18022.
        const int16_t sample = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        u16(static_cast<uint16_t>(sample));
    }
    // Checked once after all writes. A failed open also shows here, since writes to an unopened
    // stream set its failbit.
    if (!out) {
        std::fprintf(stderr, "tastino_soundgen: cannot write %s\n", path.string().c_str());
        g_failed = true;
    }
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary);
    // Lines end in CR LF.
    for (const std::string& line : lines)
        out << line << "\r\n";
    if (!out) {
        std::fprintf(stderr, "tastino_soundgen: cannot write %s\n", path.string().c_str());
        g_failed = true;
    }
}

// A soft bell-like note: fundamental with a few quieter partials.
void AddNote(Samples& out, double freq, double amp, double start, double tau)
{
    // Partials at 1, 2 and 3 times the pitch. The quieter overtones also decay faster, so the note
    // mellows as it fades.
    AddTone(out, freq, amp, tau, start, 0.004);
    AddTone(out, freq * 2, amp * 0.28, tau * 0.6, start, 0.004);
    AddTone(out, freq * 3, amp * 0.08, tau * 0.4, start, 0.004);
}

Samples Stroke()
{
    Samples s = Silence(0.045);
    AddNoiseBurst(s, 0.6, 0.0035, 0.35, 7);
    AddTone(s, 2100, 0.25, 0.005);
    AddTone(s, 190, 0.35, 0.012, 0, 0.001);
    Normalise(s, 0.55);
    return s;
}

Samples Correction()
{
    Samples s = Silence(0.09);
    AddNoiseBurst(s, 0.3, 0.003, 0.25, 11);
    AddTone(s, 900, 0.45, 0.025, 0, 0.002, 520);
    Normalise(s, 0.45);
    return s;
}

Samples Error()
{
    Samples s = Silence(0.22);
    // The two pitches lie about 11.65 Hz apart and beat against each other. Only odd harmonics (3
    // and 5) are added.
    for (double f : {196.0, 207.65}) {
        AddTone(s, f, 0.5, 0.09, 0, 0.006);
        AddTone(s, f * 3, 0.12, 0.05, 0, 0.006);
        AddTone(s, f * 5, 0.05, 0.03, 0, 0.006);
    }
    Normalise(s, 0.5);
    return s;
}

Samples TypingEndYes()
{
    Samples s = Silence(0.95);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
        AddNote(s, notes[i], i == 3 ? 0.5 : 0.4, 0.11 * i, i == 3 ? 0.28 : 0.16);
    Normalise(s, 0.6);
    return s;
}

Samples TypingEndNo()
{
    Samples s = Silence(0.7);
    AddNote(s, 392.0, 0.45, 0.0, 0.16);
    // The second, lower note starts at 0.22 s, while the first is still decaying.
    AddNote(s, 311.13, 0.45, 0.22, 0.22);
    Normalise(s, 0.55);
    return s;
}

Samples Beat(double freq, double peak)
{
    Samples s = Silence(0.07);
    AddTone(s, freq, 0.6, 0.012, 0, 0.0008);
    // A partial at 1.5 times the pitch.
    AddTone(s, freq * 1.5, 0.25, 0.007, 0, 0.0008);
    AddNoiseBurst(s, 0.25, 0.0015, 0.5, 3);
    Normalise(s, peak);
    return s;
}

std::vector<std::string> SetDescription(const std::string& folder, const std::string& shown)
{
    std::vector<std::string> lines = {folder, shown};
    lines.resize(10); // a record has ten lines; only the first two are read
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tastino_soundgen <program folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root(argv[1]);
    const fs::path sound = root / "sound" / "standard";
    const fs::path metronome = root / "metronome" / "standard";
    std::error_code ec;
    // The error_code overload keeps an existing folder or a failure from throwing. A failure then
    // surfaces as write errors and a nonzero exit.
    fs::create_directories(sound, ec);
    fs::create_directories(metronome, ec);

    WriteWav(sound / "stroke1.wav", Stroke());
    WriteWav(sound / "stroke2.wav", Correction());
    WriteWav(sound / "error1.wav", Error());
    WriteWav(sound / "typingend_yes.wav", TypingEndYes());
    WriteWav(sound / "typingend_no.wav", TypingEndNo());
    WriteLines(root / "sound" / "standard.sound", SetDescription("standard", "Standard"));

    // 1.wav, the accented beat, is higher and louder than the plain 2.wav.
    WriteWav(metronome / "1.wav", Beat(1568.0, 0.7));
    WriteWav(metronome / "2.wav", Beat(1046.5, 0.5));
    // Two samples; four beats with the accent on the first.
    WriteLines(metronome / "config.txt", {"2", "0", "1", "1", "1"});
    WriteLines(root / "metronome" / "standard.metronome", SetDescription("standard", "Standard"));
    return g_failed ? 1 : 0;
}
