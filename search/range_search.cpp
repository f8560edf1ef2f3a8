// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/range_search.h"

#include "common/app_error.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/strict_int.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/part_text.h"
#include "search/kept_segments.h"
#include "search/search_query.h"

// Each material goes through reading, segmenting and searching on its own, and its results are
// merged only once its search has finished, so a failed one adds a message and no partial lines.
// With first above last the results stay empty.
RangeResults searchRange(const QString& programFolder, const QString& book, const IniFile& descriptor, int first,
                         int last, const SearchQuery& query, const std::function<void()>& materialDone)
{
    const ProgramFolderKept folderKept;
    RangeResults results;
    for (int material = first; material <= last; ++material) {
        try {
            const QString path = materialTextPath(programFolder, book, material);
            const CappedFile file = readMaterialText(path);
            const BookMaterial section = readBookMaterial(descriptor, material);
            const int parts = toIntStrict(section.parts);
            // The segments are looked up by path but reused only for the same buffer and part
            // count; otherwise they are computed anew.
            const MaterialResults found =
                SearchMaterial(file.text, keptPartSegments(path, file.text, parts), section.name, query);
            if (found.count > 0) {
                results.total += found.count;
                results.text += found.block;
                // Hits come in the order of the block's lines, so a place's index is also its
                // result line's index, which opening a result relies on.
                for (const SearchHit& hit : found.hits)
                    results.places.append({material, hit});
            }
        } catch (const AppError& error) {
            results.failures.append(error.message());
        }
        // Outside the try block, so it also runs after a failed material: 3 to 5 gives three
        // calls.
        if (materialDone)
            materialDone();
    }
    return results;
}
