#pragma once

class GaldraStyle;
class WidgetSheet;

// Every element the application style skins, in each state it draws differently.
void addStyleSections(WidgetSheet& sheet, GaldraStyle& style);
