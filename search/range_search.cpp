// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/range_search.h"

#include "common/app_error.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/strict_int.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/part_text.h"
#include "search/search_query.h"

RangeResults searchRange(const QString& programFolder, const QString& book, const IniFile& descriptor, int first,
                         int last, const SearchQuery& query, const std::function<void()>& materialDone)
{
    const ProgramFolderKept folderKept;
    RangeResults results;
    for (int material = first; material <= last; ++material) {
        try {
            const CappedFile file = readMaterialText(materialTextPath(programFolder, book, material));
            const BookMaterial section = readBookMaterial(descriptor, material);
            const MaterialResults found = SearchMaterial(file.text, section.name, query, toIntStrict(section.parts));
            if (found.count > 0) {
                results.total += found.count;
                results.text += found.block;
                for (const SearchHit& hit : found.hits)
                    results.places.append({material, hit});
            }
        } catch (const AppError& error) {
            results.failures.append(error.message());
        }
        if (materialDone)
            materialDone();
    }
    return results;
}
