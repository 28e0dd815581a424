-- The asset loader's support functions, run in the private Lua state of each
-- asset description file. The loader binds _AddFiles, SetFlags, Start,
-- GetNextFile, _StartAtlas and _EndAtlas before this runs.
--
-- A description table lists masks: a string is a path prefix that always
-- descends into sub-folders ("images/menu/*" and "images/menu" are the same),
-- a leading "-" excludes, nested tables are loaded in turn, and
-- AsAtlas{name = ..., masks...} collects its masks into one texture atlas.

function DoAddFiles(files, exclude, recurse)
  file = ""
  repeat
    file = GetNextFile(files, file, recurse)
    if file ~= "" then
      _AddFiles(file, exclude, false)
    end
  until file == ""
end

function CleanFiles(files)
  if string.sub(files, -1) == "*" then
    return string.sub(files, 1, -2)
  end
  return files
end

function Add(files)
  DoAddFiles(CleanFiles(files), false, false)
end

function AddTree(files)
  DoAddFiles(CleanFiles(files), false, true)
end

function Exclude(files)
  DoAddFiles(CleanFiles(files), true, false)
end

function ExcludeTree(files)
  DoAddFiles(CleanFiles(files), true, true)
end

function AsAtlas(t)
  return function()
    _StartAtlas(t.name or "")
    Load(t)
    _EndAtlas()
  end
end

function HandleMask(mask)
  exclude = false
  if string.sub(mask, 1, 1) == "-" then
    mask = string.sub(mask, 2)
    exclude = true
  end
  mask = CleanFiles(mask)
  DoAddFiles(mask, exclude, true)
end

function Load(t)
  for _, entry in ipairs(t) do
    local kind = type(entry)
    if kind == "table" then
      Load(entry)
    elseif kind == "function" then
      entry()
    else
      HandleMask(entry)
    end
  end
end
