-- The bonus chapter's last page, the valley as the keeper drives off: a
-- comic page of layered pictures; a click closes it.
MakeDialog{ Comics{ name = "bonus_epilogue", x = 0, y = 0, w = 1024, h = 768, comics = "chapters/bonus/epilogue.xml" } }
