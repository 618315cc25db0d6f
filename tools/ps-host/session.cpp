#include "tools/ps-host/session.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace ps_host {

namespace {

session* current = nullptr;

constexpr std::int32_t max_handle_size = std::int32_t{1} << 30;
// 16-bit samples held to Photoshop's white, 32768: eight at a time (a
// minimum of unsigned words from a saturating subtraction, which SSE2 has).
void hold_to_white(std::vector<std::uint16_t>& row)
{
    std::size_t i = 0;
    const __m128i white = _mm_set1_epi16(static_cast<short>(32768));
    for (; i + 8 <= row.size(); i += 8) {
        auto* p = reinterpret_cast<__m128i*>(row.data() + i);
        const __m128i v = _mm_loadu_si128(p);
        _mm_storeu_si128(p, _mm_sub_epi16(v, _mm_subs_epu16(v, white)));
    }
    for (; i < row.size(); ++i)
        row[i] = std::min<std::uint16_t>(row[i], 32768);
}

// The most disposed buffers keep for reuse.
constexpr std::uint64_t spare_budget = std::uint64_t{1} << 30;

bool same_name(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

ps::VRect intersect(const ps::VRect& a, const ps::VRect& b)
{
    ps::VRect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
    if (r.bottom < r.top)
        r.bottom = r.top;
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

bool empty(const ps::Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// Samples between the document's depth and the depth a filter asks for.
std::uint32_t convert_sample(std::uint32_t v, int from, int to)
{
    if (from == to)
        return v;
    if (from == 16 && to == 8)
        return (std::min<std::uint32_t>(v, 32768) * 255 + 16384) / 32768;
    return (v * 32768 + 127) / 255;   // 8 to 16
}

// Where a pixel goes in a filter's memory, once its description checked.
struct memory_layout {
    std::uint8_t* data;
    std::int64_t row_bytes;
    std::int64_t col_bytes;
    int depth;
};

ps::SPErr check_memory(const ps::PixelMemoryDesc* d, memory_layout& out)
{
    if (d == nullptr || d->data == nullptr)
        return ps::kSPBadParameterError;
    if (d->depth != 8 && d->depth != 16)
        return ps::errUnsupportedDepth;
    if (d->rowBits % 8 != 0)
        return ps::errUnsupportedRowBits;
    if (d->colBits % 8 != 0 || d->colBits < d->depth)
        return ps::errUnsupportedColBits;
    if (d->bitOffset % 8 != 0 || d->bitOffset < 0)
        return ps::errUnsupportedBitOffset;
    out = {static_cast<std::uint8_t*>(d->data) + d->bitOffset / 8, d->rowBits / 8, d->colBits / 8, d->depth};
    return ps::kSPNoError;
}

void put_sample(const memory_layout& m, std::int64_t x, std::int64_t y, std::uint32_t v)
{
    std::uint8_t* p = m.data + y * m.row_bytes + x * m.col_bytes;
    if (m.depth == 16) {
        const auto s = static_cast<std::uint16_t>(v);
        std::memcpy(p, &s, 2);
    } else {
        *p = static_cast<std::uint8_t>(v);
    }
}

std::uint32_t get_sample(const memory_layout& m, std::int64_t x, std::int64_t y)
{
    const std::uint8_t* p = m.data + y * m.row_bytes + x * m.col_bytes;
    if (m.depth == 16) {
        std::uint16_t s;
        std::memcpy(&s, p, 2);
        return s;
    }
    return *p;
}

} // namespace

struct session::handle_block {
    char* data = nullptr;
    std::int32_t size = 0;
    int locks = 0;
};

struct session::reader {
    descriptor d;
    std::size_t next = 0;
    const item* current = nullptr;
    // The filter's key array, as long as it was at the open: Photoshop
    // clears each key it hands out there and names at the close, with
    // errMissingParameter, what never came.
    ps::DescriptorKeyID* wanted = nullptr;
    std::size_t wanted_count = 0;
    // The reading's first error, which the close answers too.
    ps::OSErr error = ps::noErr;
};

struct session::port {
    int plane;   // 0 to 2 colour, 3 selection
    bool write;
};

namespace {
// The most keys a filter's key array may list before its ending 0.
constexpr std::size_t max_wanted_keys = 4096;

// The ports the session hands out: read and write ports of the three
// colour planes, and the selection's read port.
session::port port_table[7] = {{0, false}, {1, false}, {2, false}, {0, true}, {1, true}, {2, true}, {3, false}};
} // namespace

// ---------------------------------------------------------------------------
// The callbacks: each finds the session through `current`.

struct session::callbacks {
    static session& s() { return *current; }

    // Handles.
    static ps::Handle new_handle(ps::int32 size)
    {
        if (size < 0 || size > max_handle_size)
            return nullptr;
        auto block = std::make_unique<handle_block>();
        block->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(std::max(size, 1)), 1));
        if (block->data == nullptr)
            return nullptr;
        block->size = size;
        ps::Handle h = &block->data;
        s().handles_[h] = std::move(block);
        return h;
    }
    static handle_block* find_handle(ps::Handle h)
    {
        const auto it = s().handles_.find(h);
        if (it == s().handles_.end()) {
            ++s().misuse;
            return nullptr;
        }
        return it->second.get();
    }
    static void dispose_handle(ps::Handle h)
    {
        if (h == nullptr)
            return;
        if (handle_block* b = find_handle(h)) {
            std::free(b->data);
            s().handles_.erase(h);
        }
    }
    static ps::int32 handle_size(ps::Handle h)
    {
        const handle_block* b = find_handle(h);
        return b != nullptr ? b->size : 0;
    }
    static ps::OSErr set_handle_size(ps::Handle h, ps::int32 size)
    {
        handle_block* b = find_handle(h);
        if (b == nullptr)
            return ps::nilHandleErr;
        if (size < 0 || size > max_handle_size)
            return ps::memFullErr;
        auto* p = static_cast<char*>(std::realloc(b->data, static_cast<std::size_t>(std::max(size, 1))));
        if (p == nullptr)
            return ps::memFullErr;
        if (size > b->size)
            std::memset(p + b->size, 0, static_cast<std::size_t>(size - b->size));
        b->data = p;
        b->size = size;
        return ps::noErr;
    }
    static ps::Ptr lock_handle(ps::Handle h, ps::Boolean)
    {
        handle_block* b = find_handle(h);
        if (b == nullptr)
            return nullptr;
        ++b->locks;
        return b->data;
    }
    static void unlock_handle(ps::Handle h)
    {
        if (handle_block* b = find_handle(h))
            b->locks = std::max(0, b->locks - 1);
    }
    static void recover_space(ps::int32) {}

    // Buffers.
    static void* new_buffer(std::uint64_t wanted, std::uint64_t minimum, std::uint64_t& given)
    {
        std::uint64_t size = std::max(wanted, minimum);
        if (size > s().options.buffer_budget)
            size = minimum;
        if (size > s().options.buffer_budget || size > std::numeric_limits<std::size_t>::max() - 16)
            return nullptr;
        void* p = nullptr;
        if (const auto spare = s().spare_buffers_.find(size); spare != s().spare_buffers_.end()) {
            p = spare->second;
            s().spare_bytes_ -= size;
            s().spare_buffers_.erase(spare);
        } else {
            p = std::malloc(static_cast<std::size_t>(std::max<std::uint64_t>(size, 1)));
        }
        if (p == nullptr)
            return nullptr;
        // A filter must not take a buffer's bytes for zeros.
        if (s().options.poison_buffers)
            std::memset(p, 0xA5, static_cast<std::size_t>(std::max<std::uint64_t>(size, 1)));
        s().buffers_[p] = size;
        given = size;
        return p;
    }
    static ps::Ptr buffer_new(ps::uint32* requested, ps::uint32 minimum)
    {
        std::uint64_t given = 0;
        void* p = new_buffer(requested != nullptr ? *requested : minimum, minimum, given);
        if (p != nullptr && requested != nullptr)
            *requested = static_cast<ps::uint32>(given);
        return static_cast<ps::Ptr>(p);
    }
    static ps::Ptr buffer_new64(ps::uint64* requested, ps::uint64 minimum)
    {
        std::uint64_t given = 0;
        void* p = new_buffer(requested != nullptr ? *requested : minimum, minimum, given);
        if (p != nullptr && requested != nullptr)
            *requested = given;
        return static_cast<ps::Ptr>(p);
    }
    static void buffer_dispose(ps::Ptr* buffer)
    {
        if (buffer == nullptr || *buffer == nullptr)
            return;
        const auto it = s().buffers_.find(*buffer);
        if (it == s().buffers_.end()) {
            ++s().misuse;
            return;
        }
        if (s().spare_bytes_ + it->second <= spare_budget) {
            s().spare_buffers_.emplace(it->second, *buffer);
            s().spare_bytes_ += it->second;
        } else {
            std::free(*buffer);
        }
        s().buffers_.erase(it);
        *buffer = nullptr;
    }
    static ps::uint64 buffer_size64(ps::Ptr buffer)
    {
        const auto it = s().buffers_.find(buffer);
        return it != s().buffers_.end() ? it->second : 0;
    }
    static ps::uint32 buffer_size(ps::Ptr buffer)
    {
        return static_cast<ps::uint32>(std::min<std::uint64_t>(buffer_size64(buffer), 0xFFFFFFFFu));
    }
    static ps::uint64 buffer_space64() { return s().options.buffer_budget; }
    static ps::uint32 buffer_space()
    {
        return static_cast<ps::uint32>(std::min<std::uint64_t>(s().options.buffer_budget, 0xFFFFFFFFu));
    }
    // The classic buffer procedures of the filter record.
    static ps::OSErr allocate_buffer64(ps::int64 size, ps::BufferID* id)
    {
        if (id == nullptr || size < 0)
            return ps::paramErr;
        std::uint64_t given = 0;
        void* p = new_buffer(static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(size), given);
        *id = static_cast<ps::BufferID>(p);
        return p != nullptr ? ps::noErr : ps::memFullErr;
    }
    static ps::OSErr allocate_buffer(ps::int32 size, ps::BufferID* id) { return allocate_buffer64(size, id); }
    static ps::Ptr lock_buffer(ps::BufferID id, ps::Boolean) { return reinterpret_cast<ps::Ptr>(id); }
    static void unlock_buffer(ps::BufferID) {}
    static void free_buffer(ps::BufferID id)
    {
        ps::Ptr p = reinterpret_cast<ps::Ptr>(id);
        buffer_dispose(&p);
    }
    static ps::int32 classic_space() { return static_cast<ps::int32>(std::min<std::uint64_t>(buffer_space(), 0x7FFFFFFF)); }
    static ps::int64 classic_space64()
    {
        return static_cast<ps::int64>(std::min<std::uint64_t>(buffer_space64(), 0x7FFFFFFFFFFFFFFF));
    }
    // The address space is never short in 64 bits.
    static ps::OSErr reserve_space(ps::int32) { return ps::noErr; }

    // Ports.
    static port* find_port(ps::PIChannelPort p)
    {
        for (auto& entry : port_table)
            if (reinterpret_cast<ps::PIChannelPort>(&entry) == p)
                return &entry;
        ++s().misuse;
        return nullptr;
    }
    static const plane* plane_of(const port& p)
    {
        document* d = s().document_;
        if (d == nullptr)
            return nullptr;
        if (p.plane == 3)
            return d->selection ? &*d->selection : nullptr;
        return p.plane < d->colour_planes() ? &d->channels[p.plane] : nullptr;
    }
    static ps::VRect data_bounds()
    {
        document* d = s().document_;
        return d != nullptr ? ps::VRect{0, 0, d->height, d->width} : ps::VRect{0, 0, 0, 0};
    }
    static ps::SPErr count_levels(ps::PIChannelPort p, ps::int32* count)
    {
        if (find_port(p) == nullptr || count == nullptr)
            return ps::errUnknownPort;
        *count = 1;
        return ps::kSPNoError;
    }
    static ps::SPErr get_depth(ps::PIChannelPort p, ps::int32 level, ps::int32* depth)
    {
        if (find_port(p) == nullptr || depth == nullptr || level != 0 || s().document_ == nullptr)
            return ps::errUnknownPort;
        *depth = s().document_->depth;
        return ps::kSPNoError;
    }
    static ps::SPErr get_data_bounds(ps::PIChannelPort p, ps::int32 level, ps::VRect* bounds)
    {
        if (find_port(p) == nullptr || bounds == nullptr || level != 0)
            return ps::errUnknownPort;
        *bounds = data_bounds();
        return ps::kSPNoError;
    }
    static ps::SPErr get_tiling(ps::PIChannelPort p, ps::int32 level, ps::VPoint* origin, ps::VPoint* size)
    {
        if (find_port(p) == nullptr || level != 0 || s().document_ == nullptr)
            return ps::errUnknownPort;
        const int t = s().document_->channels[0].tile();
        if (origin != nullptr)
            *origin = {0, 0};
        if (size != nullptr)
            *size = {t, t};
        return ps::kSPNoError;
    }
    static ps::SPErr can_read(ps::PIChannelPort p, ps::Boolean* can)
    {
        const port* found = find_port(p);
        if (found == nullptr || can == nullptr)
            return ps::errUnknownPort;
        *can = !found->write && plane_of(*found) != nullptr ? 1 : 0;
        return ps::kSPNoError;
    }
    static ps::SPErr can_write(ps::PIChannelPort p, ps::Boolean* can)
    {
        const port* found = find_port(p);
        if (found == nullptr || can == nullptr)
            return ps::errUnknownPort;
        *can = found->write && plane_of(*found) != nullptr ? 1 : 0;
        return ps::kSPNoError;
    }
    static ps::SPErr read_level(ps::PIChannelPort p, ps::int32 level, ps::VRect* bounds,
                                const ps::PixelMemoryDesc* destination)
    {
        const port* found = find_port(p);
        if (found == nullptr || found->write || bounds == nullptr)
            return ps::errUnknownPort;
        if (level != 0)
            return ps::kSPBadParameterError;
        const plane* source = plane_of(*found);
        if (source == nullptr)
            return ps::errUnknownPort;
        memory_layout m{};
        if (const ps::SPErr e = check_memory(destination, m); e != ps::kSPNoError)
            return e;
        const ps::VRect wanted = *bounds;
        const ps::VRect r = intersect(wanted, data_bounds());
        const int from = s().document_->depth;
        std::vector<std::uint16_t> row(static_cast<std::size_t>(std::max(0, r.right - r.left)));
        for (std::int32_t y = r.top; y < r.bottom; ++y) {
            source->read_row(r.left, y, r.right - r.left, row.data());
            const std::int64_t dy = y - wanted.top;
            if (m.depth == 16 && from == 16 && m.col_bytes == 2) {
                std::memcpy(m.data + dy * m.row_bytes + (r.left - wanted.left) * 2, row.data(), row.size() * 2);
                continue;
            }
            for (std::int32_t x = r.left; x < r.right; ++x)
                put_sample(m, x - wanted.left, dy, convert_sample(row[static_cast<std::size_t>(x - r.left)], from, m.depth));
        }
        *bounds = r;
        ++s().full_reads;
        return ps::kSPNoError;
    }
    static ps::SPErr write_base(ps::PIChannelPort p, ps::VRect* bounds, const ps::PixelMemoryDesc* source)
    {
        const port* found = find_port(p);
        if (found == nullptr || !found->write || bounds == nullptr || plane_of(*found) == nullptr)
            return ps::errUnknownPort;
        memory_layout m{};
        if (const ps::SPErr e = check_memory(source, m); e != ps::kSPNoError)
            return e;
        plane& target = s().document_->channels[found->plane];
        const int to = s().document_->depth;
        const ps::VRect given = *bounds;
        const ps::VRect r = intersect(given, data_bounds());
        std::vector<std::uint16_t> row(static_cast<std::size_t>(std::max(0, r.right - r.left)));
        for (std::int32_t y = r.top; y < r.bottom; ++y) {
            const std::int64_t sy = y - given.top;
            if (m.depth == 16 && to == 16 && m.col_bytes == 2) {
                std::memcpy(row.data(), m.data + sy * m.row_bytes + (r.left - given.left) * 2, row.size() * 2);
                hold_to_white(row);
            } else {
                for (std::int32_t x = r.left; x < r.right; ++x)
                    row[static_cast<std::size_t>(x - r.left)] = static_cast<std::uint16_t>(
                        std::min<std::uint32_t>(convert_sample(get_sample(m, x - given.left, sy), m.depth, to),
                                                static_cast<std::uint32_t>(s().document_->white())));
            }
            target.write_row(r.left, y, r.right - r.left, row.data());
        }
        *bounds = r;
        ++s().plane_writes;
        return ps::kSPNoError;
    }
    static ps::SPErr read_scaled(ps::PIChannelPort p, ps::VRect* read, const ps::PSScaling* scaling,
                                 const ps::PixelMemoryDesc* destination)
    {
        const port* found = find_port(p);
        if (found == nullptr || found->write || read == nullptr || scaling == nullptr)
            return ps::errUnknownPort;
        const plane* source = plane_of(*found);
        if (source == nullptr)
            return ps::errUnknownPort;
        memory_layout m{};
        if (const ps::SPErr e = check_memory(destination, m); e != ps::kSPNoError)
            return e;
        const ps::VRect src = intersect(scaling->sourceRect, data_bounds());
        const ps::VRect dst = scaling->destinationRect;
        const std::int64_t sw = src.right - src.left, sh = src.bottom - src.top;
        const std::int64_t dw = std::int64_t{dst.right} - dst.left, dh = std::int64_t{dst.bottom} - dst.top;
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
            return ps::kSPBadParameterError;
        const ps::VRect wanted = *read;
        const ps::VRect r = intersect(wanted, dst);
        const int from = s().document_->depth;
        s().scaled_reads.push_back({found->plane, scaling->sourceRect, dst, m.depth});
        std::vector<std::uint16_t> row(static_cast<std::size_t>(sw));
        if (sw == dw && sh == dh) {
            // No scaling: the rows as they are.
            for (std::int32_t dy = r.top; dy < r.bottom; ++dy) {
                source->read_row(src.left + (r.left - dst.left), static_cast<int>(src.top + (dy - dst.top)),
                                 r.right - r.left, row.data());
                if (m.depth == 16 && from == 16 && m.col_bytes == 2) {
                    std::memcpy(m.data + std::int64_t{dy - wanted.top} * m.row_bytes + std::int64_t{r.left - wanted.left} * 2,
                                row.data(), static_cast<std::size_t>(r.right - r.left) * 2);
                    continue;
                }
                for (std::int32_t dx = r.left; dx < r.right; ++dx)
                    put_sample(m, dx - wanted.left, dy - wanted.top,
                               convert_sample(row[static_cast<std::size_t>(dx - r.left)], from, m.depth));
            }
            *read = r;
            return ps::kSPNoError;
        }
        std::vector<std::uint64_t> sums;
        for (std::int32_t dy = r.top; dy < r.bottom; ++dy) {
            // Each destination pixel is the mean of the source pixels it
            // covers (at least one, the nearest, when enlarging).
            const std::int64_t y0 = src.top + (dy - dst.top) * sh / dh;
            const std::int64_t y1 = std::max(y0 + 1, src.top + (dy - dst.top + 1) * sh / dh);
            sums.assign(static_cast<std::size_t>(sw), 0);
            for (std::int64_t y = y0; y < y1; ++y) {
                source->read_row(src.left, static_cast<int>(y), static_cast<int>(sw), row.data());
                for (std::size_t i = 0; i < row.size(); ++i)
                    sums[i] += row[i];
            }
            const std::uint64_t rows = static_cast<std::uint64_t>(y1 - y0);
            for (std::int32_t dx = r.left; dx < r.right; ++dx) {
                const std::int64_t x0 = (dx - dst.left) * sw / dw;
                const std::int64_t x1 = std::max(x0 + 1, (dx - dst.left + 1) * sw / dw);
                std::uint64_t total = 0;
                for (std::int64_t x = x0; x < x1; ++x)
                    total += sums[static_cast<std::size_t>(x)];
                const std::uint64_t n = rows * static_cast<std::uint64_t>(x1 - x0);
                const auto v = static_cast<std::uint32_t>((total + n / 2) / n);
                put_sample(m, dx - wanted.left, dy - wanted.top, convert_sample(v, from, m.depth));
            }
        }
        *read = r;
        return ps::kSPNoError;
    }

    // Properties.
    static ps::OSErr get_property(ps::PIType signature, ps::PIType key, ps::int32, std::intptr_t* simple,
                                  ps::Handle* complex)
    {
        if (complex != nullptr)
            *complex = nullptr;
        if (signature == ps::kPhotoshopSignature && key == ps::propVersion && simple != nullptr) {
            *simple = static_cast<std::intptr_t>(s().options.host_version);
            return ps::noErr;
        }
        return ps::errPlugInPropertyUndefined;
    }
    static ps::OSErr set_property(ps::PIType, ps::PIType, ps::int32, std::intptr_t, ps::Handle)
    {
        return ps::errPlugInPropertyUndefined;
    }

    // Colour spaces: the monitor shows the document's RGB as it is.
    static ps::SPErr to_monitor(ps::int16 space, ps::Color8* in, ps::Color8* out, ps::int16 count)
    {
        if (in == nullptr || out == nullptr || count < 0)
            return ps::kSPBadParameterError;
        if (space != ps::plugIncolorServicesRGBSpace)
            return ps::kSPUnimplementedError;
        std::memmove(out, in, static_cast<std::size_t>(count) * sizeof(ps::Color8));
        ++s().color_conversions;
        return ps::kSPNoError;
    }

    // Progress and abort.
    static void progress(ps::int32 done, ps::int32 total)
    {
        s().progress_.emplace_back(done, total);
        if (s().options.on_progress)
            s().options.on_progress(done, total);
    }
    static ps::Boolean abort()
    {
        const int after = s().options.abort_after_progress;
        return after >= 0 && static_cast<int>(s().progress_.size()) >= after ? 1 : 0;
    }

    // Scripting descriptors, written.
    static descriptor* find_writer(ps::PIWriteDescriptor w)
    {
        const auto it = s().writers_.find(w);
        if (it == s().writers_.end()) {
            ++s().misuse;
            return nullptr;
        }
        return it->second.get();
    }
    static ps::OSErr put(ps::PIWriteDescriptor w, ps::DescriptorKeyID key, value v)
    {
        descriptor* d = find_writer(w);
        if (d == nullptr)
            return ps::paramErr;
        try {
            d->put(key, std::move(v));
        } catch (const format_error&) {
            return ps::memFullErr;
        }
        return ps::noErr;
    }
    static ps::PIWriteDescriptor open_writer()
    {
        auto d = std::make_unique<descriptor>();
        void* key = d.get();
        s().writers_[key] = std::move(d);
        return static_cast<ps::PIWriteDescriptor>(key);
    }
    static ps::OSErr close_writer(ps::PIWriteDescriptor w, ps::PIDescriptorHandle* out)
    {
        descriptor* d = find_writer(w);
        if (out != nullptr)
            *out = nullptr;
        if (d == nullptr || out == nullptr)
            return ps::paramErr;
        *out = s().make_handle(to_text(*d));
        s().writers_.erase(w);
        return *out != nullptr ? ps::noErr : ps::memFullErr;
    }
    static ps::OSErr put_integer(ps::PIWriteDescriptor w, ps::DescriptorKeyID key, ps::int32 v)
    {
        return put(w, key, value::of_integer(v));
    }
    static ps::OSErr put_float(ps::PIWriteDescriptor w, ps::DescriptorKeyID key, const double* v)
    {
        return v != nullptr ? put(w, key, value::of_float(*v)) : ps::paramErr;
    }
    static ps::OSErr put_boolean(ps::PIWriteDescriptor w, ps::DescriptorKeyID key, ps::Boolean v)
    {
        return put(w, key, value::of_boolean(v != 0));
    }
    static ps::OSErr put_text(ps::PIWriteDescriptor w, ps::DescriptorKeyID key, ps::Handle h)
    {
        if (find_handle(h) == nullptr)
            return ps::nilHandleErr;
        std::string bytes = s().handle_bytes(h);
        if (!s().options.keep_text_nul && !bytes.empty() && bytes.back() == '\0')
            bytes.pop_back();
        return put(w, key, value::of_text(std::move(bytes)));
    }
    static ps::OSErr put_enumerated(ps::PIWriteDescriptor w, ps::DescriptorKeyID key, ps::DescriptorTypeID type,
                                    ps::DescriptorEnumID v)
    {
        return put(w, key, value::of_enumerated(type, v));
    }
    static ps::OSErr put_object(ps::PIWriteDescriptor w, ps::DescriptorKeyID key, ps::DescriptorTypeID class_id,
                                ps::PIDescriptorHandle h)
    {
        if (find_handle(h) == nullptr)
            return ps::nilHandleErr;
        try {
            return put(w, key, value::of_object(class_id, from_text(s().handle_bytes(h))));
        } catch (const format_error&) {
            return ps::paramErr;
        }
    }

    // Scripting descriptors, read.
    static reader* find_reader(ps::PIReadDescriptor r)
    {
        const auto it = s().readers_.find(r);
        if (it == s().readers_.end()) {
            ++s().misuse;
            return nullptr;
        }
        return it->second.get();
    }
    static ps::PIReadDescriptor open_reader(ps::PIDescriptorHandle h, ps::DescriptorKeyIDArray keys)
    {
        if (h == nullptr || find_handle(h) == nullptr)
            return nullptr;
        auto r = std::make_unique<reader>();
        try {
            r->d = from_text(s().handle_bytes(h));
        } catch (const format_error&) {
            return nullptr;
        }
        if (keys != nullptr) {
            while (r->wanted_count < max_wanted_keys && keys[r->wanted_count] != 0)
                ++r->wanted_count;
            // Photoshop would read on past an array without its 0.
            if (r->wanted_count == max_wanted_keys) {
                ++s().misuse;
                return nullptr;
            }
            r->wanted = keys;
        }
        void* key = r.get();
        s().readers_[key] = std::move(r);
        return static_cast<ps::PIReadDescriptor>(key);
    }
    static ps::OSErr close_reader(ps::PIReadDescriptor r)
    {
        const reader* found = find_reader(r);
        if (found == nullptr)
            return ps::paramErr;
        ps::OSErr e = found->error;
        if (e == ps::noErr
            && std::any_of(found->wanted, found->wanted + found->wanted_count, [](ps::DescriptorKeyID k) { return k != 0; }))
            e = ps::errMissingParameter;
        s().readers_.erase(r);
        return e;
    }
    static ps::Boolean get_key(ps::PIReadDescriptor r, ps::DescriptorKeyID* key, ps::DescriptorTypeID* type,
                               ps::int32* flags)
    {
        reader* found = find_reader(r);
        if (found == nullptr || found->next >= found->d.items.size())
            return 0;
        found->current = &found->d.items[found->next++];
        std::replace(found->wanted, found->wanted + found->wanted_count, found->current->key, ps::DescriptorKeyID{0});
        if (key != nullptr)
            *key = found->current->key;
        if (type != nullptr)
            *type = found->current->v.type;
        if (flags != nullptr)
            *flags = 0;
        return 1;
    }
    static const value* current_value(ps::PIReadDescriptor r, std::uint32_t type)
    {
        reader* found = find_reader(r);
        if (found == nullptr)
            return nullptr;
        if (found->current == nullptr || found->current->v.type != type) {
            if (found->error == ps::noErr)
                found->error = ps::paramErr;
            return nullptr;
        }
        return &found->current->v;
    }
    static ps::OSErr get_integer(ps::PIReadDescriptor r, ps::int32* out)
    {
        const value* v = current_value(r, type_integer);
        if (v == nullptr || out == nullptr)
            return ps::paramErr;
        *out = v->integer;
        return ps::noErr;
    }
    static ps::OSErr get_float(ps::PIReadDescriptor r, double* out)
    {
        const value* v = current_value(r, type_float);
        if (v == nullptr || out == nullptr)
            return ps::paramErr;
        *out = v->real;
        return ps::noErr;
    }
    static ps::OSErr get_boolean(ps::PIReadDescriptor r, ps::Boolean* out)
    {
        const value* v = current_value(r, type_boolean);
        if (v == nullptr || out == nullptr)
            return ps::paramErr;
        *out = v->boolean ? 1 : 0;
        return ps::noErr;
    }
    static ps::OSErr get_text(ps::PIReadDescriptor r, ps::Handle* out)
    {
        const value* v = current_value(r, type_text);
        if (out != nullptr)
            *out = nullptr;
        if (v == nullptr || out == nullptr)
            return ps::paramErr;
        *out = s().make_handle(v->bytes);
        return *out != nullptr ? ps::noErr : ps::memFullErr;
    }
    static ps::OSErr get_enumerated(ps::PIReadDescriptor r, ps::DescriptorEnumID* out)
    {
        const value* v = current_value(r, type_enumerated);
        if (v == nullptr || out == nullptr)
            return ps::paramErr;
        *out = v->enum_value;
        return ps::noErr;
    }
    static ps::OSErr get_object(ps::PIReadDescriptor r, ps::DescriptorTypeID* class_id, ps::PIDescriptorHandle* out)
    {
        const value* v = current_value(r, type_object);
        if (out != nullptr)
            *out = nullptr;
        if (v == nullptr || out == nullptr)
            return ps::paramErr;
        if (class_id != nullptr)
            *class_id = v->enum_type;
        *out = s().make_handle(v->object ? to_text(*v->object) : std::string());
        return *out != nullptr ? ps::noErr : ps::memFullErr;
    }
    static ps::OSErr get_pinned_integer(ps::PIReadDescriptor r, ps::int32 lo, ps::int32 hi, ps::int32* out)
    {
        const ps::OSErr e = get_integer(r, out);
        if (e == ps::noErr)
            *out = std::clamp(*out, lo, hi);
        return e;
    }
    static ps::OSErr get_pinned_float(ps::PIReadDescriptor r, const double* lo, const double* hi, double* out)
    {
        const ps::OSErr e = get_float(r, out);
        if (e == ps::noErr && lo != nullptr && hi != nullptr)
            *out = std::clamp(*out, *lo, *hi);
        return e;
    }

    // Action descriptors and the registry.
    static descriptor* find_action(ps::PIActionDescriptor d)
    {
        const auto it = s().action_descriptors_.find(d);
        if (it == s().action_descriptors_.end()) {
            ++s().misuse;
            return nullptr;
        }
        return it->second.get();
    }
    static ps::PIActionDescriptor new_action(descriptor d)
    {
        auto owned = std::make_unique<descriptor>(std::move(d));
        void* key = owned.get();
        s().action_descriptors_[key] = std::move(owned);
        return static_cast<ps::PIActionDescriptor>(key);
    }
    static ps::OSErr make(ps::PIActionDescriptor* out)
    {
        if (out == nullptr)
            return ps::paramErr;
        *out = new_action({});
        return ps::noErr;
    }
    static ps::OSErr free_action(ps::PIActionDescriptor d)
    {
        if (find_action(d) == nullptr)
            return ps::paramErr;
        s().action_descriptors_.erase(d);
        return ps::noErr;
    }
    static ps::OSErr a_get_type(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::DescriptorTypeID* type)
    {
        const descriptor* found = find_action(d);
        const value* v = found != nullptr ? found->find(key) : nullptr;
        if (v == nullptr || type == nullptr)
            return ps::errMissingParameter;
        *type = v->type;
        return ps::noErr;
    }
    static ps::OSErr a_get_key(ps::PIActionDescriptor d, ps::uint32 index, ps::DescriptorKeyID* key)
    {
        const descriptor* found = find_action(d);
        if (found == nullptr || key == nullptr || index >= found->items.size())
            return ps::paramErr;
        *key = found->items[index].key;
        return ps::noErr;
    }
    static ps::OSErr a_has_key(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::Boolean* has)
    {
        const descriptor* found = find_action(d);
        if (found == nullptr || has == nullptr)
            return ps::paramErr;
        *has = found->find(key) != nullptr ? 1 : 0;
        return ps::noErr;
    }
    static ps::OSErr a_get_count(ps::PIActionDescriptor d, ps::uint32* count)
    {
        const descriptor* found = find_action(d);
        if (found == nullptr || count == nullptr)
            return ps::paramErr;
        *count = static_cast<ps::uint32>(found->items.size());
        return ps::noErr;
    }
    static ps::OSErr a_erase(ps::PIActionDescriptor d, ps::DescriptorKeyID key)
    {
        descriptor* found = find_action(d);
        if (found == nullptr)
            return ps::paramErr;
        return found->erase(key) ? ps::noErr : ps::errMissingParameter;
    }
    static ps::OSErr a_clear(ps::PIActionDescriptor d)
    {
        descriptor* found = find_action(d);
        if (found == nullptr)
            return ps::paramErr;
        found->items.clear();
        return ps::noErr;
    }
    static ps::OSErr a_put(ps::PIActionDescriptor d, ps::DescriptorKeyID key, value v)
    {
        descriptor* found = find_action(d);
        if (found == nullptr)
            return ps::paramErr;
        try {
            found->put(key, std::move(v));
        } catch (const format_error&) {
            return ps::memFullErr;
        }
        return ps::noErr;
    }
    static ps::OSErr a_put_integer(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::int32 v)
    {
        return a_put(d, key, value::of_integer(v));
    }
    static ps::OSErr a_put_float(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::real64 v)
    {
        return a_put(d, key, value::of_float(v));
    }
    static ps::OSErr a_put_boolean(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::Boolean v)
    {
        return a_put(d, key, value::of_boolean(v != 0));
    }
    static ps::OSErr a_put_enumerated(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::DescriptorEnumTypeID t,
                                      ps::DescriptorEnumID v)
    {
        return a_put(d, key, value::of_enumerated(t, v));
    }
    static ps::OSErr a_put_data(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::int32 length, void* data)
    {
        if (length < 0 || static_cast<std::size_t>(length) > max_value_bytes || (length > 0 && data == nullptr))
            return ps::paramErr;
        return a_put(d, key, value::of_data(std::string(static_cast<const char*>(data), static_cast<std::size_t>(length))));
    }
    static const value* a_value(ps::PIActionDescriptor d, ps::DescriptorKeyID key, std::uint32_t type)
    {
        const descriptor* found = find_action(d);
        const value* v = found != nullptr ? found->find(key) : nullptr;
        return v != nullptr && v->type == type ? v : nullptr;
    }
    static ps::OSErr a_get_integer(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::int32* out)
    {
        const value* v = a_value(d, key, type_integer);
        if (v == nullptr || out == nullptr)
            return ps::errMissingParameter;
        *out = v->integer;
        return ps::noErr;
    }
    static ps::OSErr a_get_float(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::real64* out)
    {
        const value* v = a_value(d, key, type_float);
        if (v == nullptr || out == nullptr)
            return ps::errMissingParameter;
        *out = v->real;
        return ps::noErr;
    }
    static ps::OSErr a_get_boolean(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::Boolean* out)
    {
        const value* v = a_value(d, key, type_boolean);
        if (v == nullptr || out == nullptr)
            return ps::errMissingParameter;
        *out = v->boolean ? 1 : 0;
        return ps::noErr;
    }
    static ps::OSErr a_get_enumerated(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::DescriptorEnumTypeID* t,
                                      ps::DescriptorEnumID* out)
    {
        const value* v = a_value(d, key, type_enumerated);
        if (v == nullptr || out == nullptr)
            return ps::errMissingParameter;
        if (t != nullptr)
            *t = v->enum_type;
        *out = v->enum_value;
        return ps::noErr;
    }
    static ps::OSErr a_get_data_length(ps::PIActionDescriptor d, ps::DescriptorKeyID key, ps::int32* out)
    {
        const value* v = a_value(d, key, type_data);
        if (v == nullptr || out == nullptr)
            return ps::errMissingParameter;
        *out = static_cast<ps::int32>(v->bytes.size());
        return ps::noErr;
    }
    static ps::OSErr a_get_data(ps::PIActionDescriptor d, ps::DescriptorKeyID key, void* out)
    {
        const value* v = a_value(d, key, type_data);
        if (v == nullptr || (out == nullptr && !v->bytes.empty()))
            return ps::errMissingParameter;
        if (!v->bytes.empty())
            std::memcpy(out, v->bytes.data(), v->bytes.size());
        return ps::noErr;
    }
    static ps::OSErr registry_register(const char* key, ps::PIActionDescriptor d, ps::Boolean persistent)
    {
        const descriptor* found = find_action(d);
        if (key == nullptr || found == nullptr)
            return ps::paramErr;
        const std::string name(key, strnlen(key, 256));
        if (name.empty() || name.size() > 255 || name.find_first_of("\r\n") != std::string::npos)
            return ps::paramErr;
        s().reg[name] = {*found, persistent != 0};
        return ps::noErr;
    }
    static ps::OSErr registry_erase(const char* key)
    {
        if (key == nullptr)
            return ps::paramErr;
        s().reg.erase(std::string(key, strnlen(key, 256)));
        return ps::noErr;
    }
    static ps::OSErr registry_get(const char* key, ps::PIActionDescriptor* out)
    {
        if (key == nullptr || out == nullptr)
            return ps::paramErr;
        const auto it = s().reg.find(std::string(key, strnlen(key, 256)));
        *out = it != s().reg.end() ? new_action(it->second.d) : nullptr;
        return ps::noErr;
    }

    // The basic suite.
    static ps::SPErr acquire(const char* name, ps::int32 version, const void** suite);
    static ps::SPErr release(const char* name, ps::int32)
    {
        if (name == nullptr)
            return ps::kSPBadParameterError;
        auto it = s().suites_held.find(name);
        if (it == s().suites_held.end() || it->second <= 0) {
            ++s().misuse;
            return ps::kSPBadParameterError;
        }
        if (--it->second == 0)
            s().suites_held.erase(it);
        return ps::kSPNoError;
    }
    static ps::SPBoolean is_equal(const char* a, const char* b) { return same_name(a, b) ? 1 : 0; }
    static ps::SPErr allocate_block(std::size_t size, void** block)
    {
        if (block == nullptr)
            return ps::kSPBadParameterError;
        *block = std::malloc(std::max<std::size_t>(size, 1));
        return *block != nullptr ? ps::kSPNoError : ps::kSPOutOfMemoryError;
    }
    static ps::SPErr free_block(void* block)
    {
        std::free(block);
        return ps::kSPNoError;
    }
    static ps::SPErr reallocate_block(void* block, std::size_t size, void** out)
    {
        if (out == nullptr)
            return ps::kSPBadParameterError;
        *out = std::realloc(block, std::max<std::size_t>(size, 1));
        return *out != nullptr ? ps::kSPNoError : ps::kSPOutOfMemoryError;
    }
    static ps::SPErr undefined() { return ps::kSPUnimplementedError; }
};

namespace {

using cb = session::callbacks;

// The records and suites filled by name, each of the version and length
// Photoshop gives.
const ps::HandleProcs handle_procs = {.handleProcsVersion = ps::kCurrentHandleProcsVersion,
                                      .numHandleProcs = ps::kCurrentHandleProcsCount,
                                      .newProc = cb::new_handle,
                                      .disposeProc = cb::dispose_handle,
                                      .getSizeProc = cb::handle_size,
                                      .setSizeProc = cb::set_handle_size,
                                      .lockProc = cb::lock_handle,
                                      .unlockProc = cb::unlock_handle,
                                      .recoverSpaceProc = cb::recover_space,
                                      .disposeRegularHandleProc = cb::dispose_handle};
ps::BufferProcs buffer_procs = {.bufferProcsVersion = ps::kCurrentBufferProcsVersion,
                                .numBufferProcs = ps::kCurrentBufferProcsCount,
                                .allocateProc = cb::allocate_buffer,
                                .lockProc = cb::lock_buffer,
                                .unlockProc = cb::unlock_buffer,
                                .freeProc = cb::free_buffer,
                                .spaceProc = cb::classic_space,
                                .reserveProc = cb::reserve_space,
                                .allocateProc64 = cb::allocate_buffer64,
                                .spaceProc64 = cb::classic_space64};
ps::PropertyProcs property_procs = {.propertyProcsVersion = ps::kCurrentPropertyProcsVersion,
                                    .numPropertyProcs = ps::kCurrentPropertyProcsCount,
                                    .getPropertyProc = cb::get_property,
                                    .setPropertyProc = cb::set_property};
const ps::PSBufferSuite2 buffer_suite = {.New = cb::buffer_new,
                                         .Dispose = cb::buffer_dispose,
                                         .GetSize = cb::buffer_size,
                                         .GetSpace = cb::buffer_space,
                                         .New64 = cb::buffer_new64,
                                         .GetSize64 = cb::buffer_size64,
                                         .GetSpace64 = cb::buffer_space64};

ps::PSChannelPortsSuite1 make_ports_suite()
{
    ps::PSChannelPortsSuite1 p{};
    p.CountLevels = cb::count_levels;
    p.GetDepth = cb::get_depth;
    p.GetDataBounds = cb::get_data_bounds;
    p.GetWriteLimit = cb::get_data_bounds;
    p.GetTilingGrid = cb::get_tiling;
    p.CanRead = cb::can_read;
    p.CanWrite = cb::can_write;
    p.ReadPixelsFromLevel = cb::read_level;
    p.WritePixelsToBaseLevel = cb::write_base;
    p.ReadScaledPixels = cb::read_scaled;
    return p;
}
const ps::PSChannelPortsSuite1 ports_suite = make_ports_suite();

ps::PSColorSpaceSuite1 make_color_suite()
{
    ps::PSColorSpaceSuite1 c{};
    c.ConvertToMonitorRGB = cb::to_monitor;
    return c;
}
const ps::PSColorSpaceSuite1 color_suite = make_color_suite();

ps::WriteDescriptorProcs make_write_procs()
{
    ps::WriteDescriptorProcs w{};
    w.writeDescriptorProcsVersion = ps::kCurrentWriteDescriptorProcsVersion;
    w.numWriteDescriptorProcs = ps::kCurrentWriteDescriptorProcsCount;
    w.openWriteDescriptorProc = cb::open_writer;
    w.closeWriteDescriptorProc = cb::close_writer;
    w.putIntegerProc = cb::put_integer;
    w.putFloatProc = cb::put_float;
    w.putBooleanProc = cb::put_boolean;
    w.putTextProc = cb::put_text;
    w.putEnumeratedProc = cb::put_enumerated;
    w.putObjectProc = cb::put_object;
    return w;
}
ps::WriteDescriptorProcs write_procs = make_write_procs();

ps::ReadDescriptorProcs make_read_procs()
{
    ps::ReadDescriptorProcs r{};
    r.readDescriptorProcsVersion = ps::kCurrentReadDescriptorProcsVersion;
    r.numReadDescriptorProcs = ps::kCurrentReadDescriptorProcsCount;
    r.openReadDescriptorProc = cb::open_reader;
    r.closeReadDescriptorProc = cb::close_reader;
    r.getKeyProc = cb::get_key;
    r.getIntegerProc = cb::get_integer;
    r.getFloatProc = cb::get_float;
    r.getBooleanProc = cb::get_boolean;
    r.getTextProc = cb::get_text;
    r.getEnumeratedProc = cb::get_enumerated;
    r.getObjectProc = cb::get_object;
    r.getPinnedIntegerProc = cb::get_pinned_integer;
    r.getPinnedFloatProc = cb::get_pinned_float;
    return r;
}
ps::ReadDescriptorProcs read_procs = make_read_procs();

ps::PSActionDescriptorProcs make_action_suite()
{
    ps::PSActionDescriptorProcs a{};
    a.Make = cb::make;
    a.Free = cb::free_action;
    a.GetType = cb::a_get_type;
    a.GetKey = cb::a_get_key;
    a.HasKey = cb::a_has_key;
    a.GetCount = cb::a_get_count;
    a.Erase = cb::a_erase;
    a.Clear = cb::a_clear;
    a.PutInteger = cb::a_put_integer;
    a.PutFloat = cb::a_put_float;
    a.PutBoolean = cb::a_put_boolean;
    a.PutEnumerated = cb::a_put_enumerated;
    a.GetInteger = cb::a_get_integer;
    a.GetFloat = cb::a_get_float;
    a.GetBoolean = cb::a_get_boolean;
    a.GetEnumerated = cb::a_get_enumerated;
    a.PutData = cb::a_put_data;
    a.GetDataLength = cb::a_get_data_length;
    a.GetData = cb::a_get_data;
    return a;
}
const ps::PSActionDescriptorProcs action_suite = make_action_suite();
const ps::PSDescriptorRegistryProcs registry_suite = {
    .Register = cb::registry_register, .Erase = cb::registry_erase, .Get = cb::registry_get};

const ps::SPBasicSuite basic_suite = {.AcquireSuite = cb::acquire,
                                      .ReleaseSuite = cb::release,
                                      .IsEqual = cb::is_equal,
                                      .AllocateBlock = cb::allocate_block,
                                      .FreeBlock = cb::free_block,
                                      .ReallocateBlock = cb::reallocate_block,
                                      .Undefined = cb::undefined};

} // namespace

ps::SPErr session::callbacks::acquire(const char* name, ps::int32 version, const void** suite)
{
    if (name == nullptr || suite == nullptr)
        return ps::kSPBadParameterError;
    *suite = nullptr;
    const session_options& o = s().options;
    if (same_name(name, ps::kPSChannelPortsSuite)
        && (version == ps::kPSChannelPortsSuiteVersion2 || version == ps::kPSChannelPortsSuiteVersion3)
        && o.offer_channel_ports)
        *suite = &ports_suite;
    else if (same_name(name, ps::kPSBufferSuite)
             && (version == ps::kPSBufferSuiteVersion1 || version == ps::kPSBufferSuiteVersion2) && o.offer_buffer_suite)
        *suite = &buffer_suite;
    else if (same_name(name, ps::kPIPropertySuite) && version == ps::kPIPropertySuiteVersion && o.offer_property_suite)
        *suite = &property_procs;
    else if (same_name(name, ps::kPSColorSpaceSuite) && version == ps::kPSColorSpaceSuiteVersion1
             && o.offer_color_space_suite)
        *suite = &color_suite;
    else if (same_name(name, ps::kPSDescriptorRegistrySuite) && version == ps::kPSDescriptorRegistrySuiteVersion
             && o.offer_descriptor_suites)
        *suite = &registry_suite;
    else if (same_name(name, ps::kPSActionDescriptorSuite)
             && (version == ps::kPSActionDescriptorSuiteVersion2 || version == ps::kPSActionDescriptorSuiteVersion3
                 || version == ps::kPSActionDescriptorSuiteVersion)
             && o.offer_descriptor_suites)
        // The later versions' records begin with the earlier ones.
        *suite = &action_suite;
    if (*suite == nullptr)
        return ps::kSPSuiteNotFoundError;
    ++s().suites_held[name];
    return ps::kSPNoError;
}

// ---------------------------------------------------------------------------

namespace {
std::intptr_t& data_cell_of(ps::PluginMainProc entry)
{
    static std::map<ps::PluginMainProc, std::intptr_t> cells;
    return cells[entry];
}
} // namespace

session::session(ps::PluginMainProc entry, session_options o)
    : options(std::move(o)), entry_(entry), data_cell_(data_cell_of(entry))
{
    if (current != nullptr)
        throw std::logic_error("ps-host runs one session at a time");
    if (entry_ == nullptr)
        throw std::invalid_argument("a session needs the filter's entry point");
    current = this;
}

session::~session()
{
    for (auto& [h, block] : handles_)
        std::free(block->data);
    for (auto& [p, size] : buffers_)
        std::free(p);
    for (auto& [size, p] : spare_buffers_)
        std::free(p);
    current = nullptr;
}

ps::Handle session::make_handle(const std::string& bytes)
{
    if (bytes.size() > static_cast<std::size_t>(max_handle_size))
        return nullptr;
    ps::Handle h = callbacks::new_handle(static_cast<ps::int32>(bytes.size()));
    if (h != nullptr && !bytes.empty())
        std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

std::string session::handle_bytes(ps::Handle h) const
{
    const auto it = handles_.find(h);
    if (it == handles_.end())
        return {};
    return std::string(it->second->data, static_cast<std::size_t>(it->second->size));
}

void session::dispose_handle(ps::Handle h) { callbacks::dispose_handle(h); }

std::int16_t session::about()
{
    ps::AboutRecord about{};
    platform_.hwnd = options.main_window;
    about.platformData = &platform_;
    about.sSPBasic = const_cast<ps::SPBasicSuite*>(&basic_suite);
    std::int16_t result = about_untouched;
    entry_(ps::filterSelectorAbout, &about, &data_cell_, &result);
    return result;
}

void session::fill_records(document& doc)
{
    document_ = &doc;
    const auto short_side = [](int v) { return static_cast<ps::int16>(std::min(v, 32767)); };
    record_ = ps::FilterRecord{};
    record_.abortProc = callbacks::abort;
    record_.progressProc = callbacks::progress;
    record_.parameters = parameters_;
    record_.imageSize = {short_side(doc.height), short_side(doc.width)};
    record_.planes = static_cast<ps::int16>(doc.colour_planes());
    record_.filterRect = {0, 0, short_side(doc.height), short_side(doc.width)};
    record_.background = {65535, 65535, 65535};
    record_.foreground = {0, 0, 0};
    record_.maxSpace = 0x7FFFFFFF;
    record_.bufferSpace = 0;
    record_.maxSpace64 = static_cast<ps::int64>(std::min<std::uint64_t>(options.buffer_budget, 0x7FFFFFFFFFFFFFFF));
    record_.hostSig = ps::kPhotoshopSignature;
    record_.imageMode = static_cast<ps::int16>(doc.image_mode());
    record_.imageHRes = record_.imageVRes = 72 << 16;
    record_.wholeSize = record_.imageSize;
    platform_.hwnd = options.main_window;
    record_.platformData = &platform_;
    record_.bufferProcs = &buffer_procs;
    record_.handleProcs = const_cast<ps::HandleProcs*>(&handle_procs);
    record_.haveMask = doc.selection ? 1 : 0;
    record_.filterCase = doc.selection ? ps::filterCaseFlatImageWithSelection : ps::filterCaseFlatImageNoSelection;
    record_.propertyProcs = &property_procs;
    record_.descriptorParameters = options.offer_descriptor_parameters ? &descriptor_parameters_ : nullptr;
    record_.documentInfo = &document_info_;
    record_.sSPBasic = const_cast<ps::SPBasicSuite*>(&basic_suite);
    record_.plugInRef = this;
    record_.depth = doc.depth;

    // The records of the latest versions, every field of every version
    // filled, as Photoshop hands them.
    document_info_ = ps::ReadImageDocumentDesc{};
    document_info_.minVersion = ps::kCurrentMinVersReadImageDocDesc;
    document_info_.maxVersion = ps::kCurrentMaxVersReadImageDocDesc;
    document_info_.imageMode = record_.imageMode;
    document_info_.depth = doc.depth;
    document_info_.bounds = {0, 0, doc.height, doc.width};
    document_info_.hResolution = document_info_.vResolution = 72 << 16;
    document_info_.documentType = ps::dtImageDocument;
    document_info_.compositeChannelCount = doc.colour_planes();
    document_info_.layerCount = 1;
    struct channel_name {
        const char* name;
        ps::uint16 unicode[10];
        ps::int16 type;
    };
    // Grey's one channel has the type of a black ink's.
    static const channel_name rgb_names[3] = {
        {"Red", {'R', 'e', 'd'}, ps::ctRed}, {"Green", {'G', 'r', 'e', 'e', 'n'}, ps::ctGreen},
        {"Blue", {'B', 'l', 'u', 'e'}, ps::ctBlue}};
    static const channel_name grey_name = {"Gray", {'G', 'r', 'a', 'y'}, ps::ctBlack};
    static const channel_name selection_name = {"Selection", {'S', 'e', 'l', 'e', 'c', 't', 'i', 'o', 'n'},
                                                 ps::ctSelectionMask};
    const int tile = doc.channels[0].tile();
    auto describe = [&](ps::ReadChannelDesc& c, int plane, ps::ReadChannelDesc* next, const channel_name& name,
                        bool with_write) {
        c = ps::ReadChannelDesc{};
        c.minVersion = ps::kCurrentMinVersReadChannelDesc;
        c.maxVersion = ps::kCurrentMaxVersReadChannelDesc;
        c.next = next;
        c.port = reinterpret_cast<ps::PIChannelPort>(&port_table[plane == 3 ? 6 : plane]);
        c.bounds = document_info_.bounds;
        c.depth = doc.depth;
        c.tileSize = {tile, tile};
        c.tileOrigin = {0, 0};
        c.target = 1;
        c.shown = 1;
        c.channelType = name.type;
        c.name = name.name;
        c.writePort = with_write ? reinterpret_cast<ps::PIChannelPort>(&port_table[3 + plane]) : nullptr;
        c.unicodeName = name.unicode;
        c.isEnabled = 1;
        c.limitBounds = c.bounds;
    };
    const int planes = doc.colour_planes();
    for (int k = 0; k < planes; ++k) {
        const channel_name& name = doc.grey ? grey_name : rgb_names[k];
        describe(target_[k], k, k + 1 < planes ? &target_[k + 1] : nullptr, name, true);
        describe(merged_[k], k, k + 1 < planes ? &merged_[k + 1] : nullptr, name, false);
    }
    document_info_.targetCompositeChannels = &target_[0];
    document_info_.mergedCompositeChannels = &merged_[0];
    if (doc.selection) {
        describe(selection_, 3, nullptr, selection_name, false);
        document_info_.selection = &selection_;
    }
}

void session::begin(document& doc, const run_request& request)
{
    fill_records(doc);
    progress_.clear();
    descriptor_parameters_ = ps::PIDescriptorParameters{};
    descriptor_parameters_.descriptorParametersVersion = ps::kCurrentDescriptorParametersVersion;
    descriptor_parameters_.playInfo = request.play_info;
    descriptor_parameters_.recordInfo = ps::plugInDialogOptional;
    descriptor_parameters_.writeDescriptorProcs = &write_procs;
    descriptor_parameters_.readDescriptorProcs = &read_procs;
    if (request.script)
        descriptor_parameters_.descriptor = make_handle(to_text(*request.script));
}

std::int16_t session::call(std::int16_t selector)
{
    std::int16_t result = 0;
    entry_(selector, &record_, &data_cell_, &result);
    // The filter keeps its parameters handle with the host between runs.
    parameters_ = record_.parameters;
    return result;
}

void session::end()
{
    if (descriptor_parameters_.descriptor != nullptr) {
        dispose_handle(descriptor_parameters_.descriptor);
        descriptor_parameters_.descriptor = nullptr;
    }
    document_ = nullptr;
}

run_result session::run(document& doc, const run_request& request)
{
    begin(doc, request);
    run_result r;
    auto step = [&](std::int16_t selector) {
        r.selectors.push_back(selector);
        const std::int16_t code = call(selector);
        if (code != 0) {
            r.result = code;
            r.failed_selector = selector;
            return false;
        }
        return true;
    };
    bool ok = (!request.from_menu || step(ps::filterSelectorParameters)) && step(ps::filterSelectorPrepare)
              && step(ps::filterSelectorStart);
    // Continue while the filter asks for more areas (Velora asks for none).
    for (int n = 0; ok && n < 100000
                    && !(empty(record_.inRect) && empty(record_.outRect) && empty(record_.maskRect));
         ++n)
        ok = step(ps::filterSelectorContinue);
    if (ok)
        step(ps::filterSelectorFinish);
    if (descriptor_parameters_.descriptor != nullptr) {
        try {
            r.recorded = from_text(handle_bytes(descriptor_parameters_.descriptor));
        } catch (const format_error&) {
            ++misuse;
        }
    }
    r.progress = progress_;
    end();
    return r;
}

std::string result_name(int code)
{
    const char* name = nullptr;
    switch (code) {
    case 0: name = "noErr"; break;
    case -1: name = "an error inside the filter"; break;
    case ps::paramErr: name = "paramErr"; break;
    case ps::memFullErr: name = "memFullErr: out of memory"; break;
    case ps::nilHandleErr: name = "nilHandleErr: no component, host object or editor window"; break;
    case ps::userCanceledErr: name = "userCanceledErr: cancelled"; break;
    case ps::errPlugInHostInsufficient: name = "errPlugInHostInsufficient: the host lacks what the filter needs"; break;
    case ps::errPlugInPropertyUndefined:
        name = "errPlugInPropertyUndefined: the stored state or scripting values could not be applied";
        break;
    case ps::errUnknownPort: name = "errUnknownPort: a channel the filter does not handle"; break;
    case ps::filterBadMode: name = "filterBadMode: the filter does not work in the document's image mode"; break;
    case ps::errMissingParameter: name = "errMissingParameter"; break;
    default: break;
    }
    return std::to_string(code) + (name != nullptr ? std::string(" (") + name + ")" : std::string());
}

} // namespace ps_host
